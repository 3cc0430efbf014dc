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
# The whole program against the peer player: about half an hour at its full settings
# (7 rounds, 60 s of playing), then the sound server's CPU alone (about 6 minutes);
# QUIB_BENCH_PROGRAM=0 leaves both out.
if [[ "${QUIB_BENCH_PROGRAM:-1}" != 0 ]]; then
  echo "== program (bench/program/run.sh; ROUNDS, PLAY_SECONDS, INTAKE_FILES change it)"
  "$(dirname "$0")/../bench/program/run.sh" "$build"
  echo "== sound server (bench/program/sound-server.sh; ROUNDS, PLAY_SECONDS change it)"
  "$(dirname "$0")/../bench/program/sound-server.sh" "$build"
fi
