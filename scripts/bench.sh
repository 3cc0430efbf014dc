#!/usr/bin/env bash
# Runs every benchmark built into BUILD/bench and prints its figures.
set -euo pipefail
build=${1:-build}
shopt -s nullglob
ran=0
for b in "$build"/bench/*; do
  [[ -x "$b" && -f "$b" ]] || continue
  echo "== $(basename "$b")"
  QUIB_AUDIO_DEVICE=0 QT_QPA_PLATFORM=offscreen "$b"
  ran=1
done
[[ $ran -eq 1 ]] || echo "no benchmarks built"
