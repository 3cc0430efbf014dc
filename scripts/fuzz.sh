#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for a
# while (FUZZ_SECONDS, default 60) on a copy of its seed corpus. FUZZ_TARGETS
# (names, space-separated) runs only those.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Release \
  -DQUIB_FUZZ=ON -DQUIB_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "${FUZZ_JOBS:-$(nproc)}" --target quib_fuzzers
# Media files need room: with the default limit every input stays below the
# largest seed (3.7 KB), and at its rate of executions the limit would grow by
# itself only slowly, so it is taken at once.
# TagLib's ASF reader, which the sanitizers do not see into, makes up to 65 535
# attributes for a few hostile bytes: 0.1 s in a release build, but many seconds
# under the address sanitizer's allocator on a loaded machine.
declare -A extra=([FuzzAudioStream]="-max_len=65536 -len_control=0" [FuzzTagLibReader]="-timeout=60")
status=0
for f in build-fuzz/fuzz/*; do
  [[ -x "$f" && -f "$f" ]] || continue
  name=$(basename "$f")
  if [[ -n "${FUZZ_TARGETS:-}" && " $FUZZ_TARGETS " != *" $name "* ]]; then
    continue
  fi
  corpus=build-fuzz/corpus/$name
  mkdir -p "$corpus"
  [[ -d tests/fuzz/corpus/$name ]] && cp -n tests/fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
  echo "== $name"
  # shellcheck disable=SC2086
  "$f" "$corpus" -max_total_time="$seconds" -malloc_limit_mb=256 -rss_limit_mb=2048 \
    -timeout=10 -print_final_stats=1 ${extra[$name]:-} -artifact_prefix=build-fuzz/"$name"- || status=1
done
exit $status
