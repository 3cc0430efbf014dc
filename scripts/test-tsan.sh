#!/usr/bin/env bash
# The audio library's and the player's tests under ThreadSanitizer, so that a data
# race in the mixer, the decoders or the end syncs fails. Builds only those tests
# (and their media) into build-tsan/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIB_SANITIZE=thread -DQUIB_WERROR=ON \
  -DQUIB_BUILD_BENCH=OFF >/dev/null
cmake --build build-tsan -j "${JOBS:-$(nproc)}" \
  --target AudioLibraryTest MixEffectsTest playback_tests quib_test_media
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
export QT_QPA_PLATFORM=offscreen QUIB_AUDIO_DEVICE=0
run() {
  local log
  log=$(mktemp)
  if "$@" >"$log" 2>&1; then
    tail -n 1 "$log"
    rm -f "$log"
    return 0
  fi
  # Kernels that randomise more address bits than this sanitizer expects: run
  # again without address-space randomisation.
  if grep -q "unexpected memory mapping" "$log" && setarch "$(uname -m)" -R true 2>/dev/null; then
    rm -f "$log"
    setarch "$(uname -m)" -R "$@"
    return
  fi
  cat "$log"
  rm -f "$log"
  return 1
}
status=0
for test in AudioLibraryTest MixEffectsTest playback_tests; do
  echo "== $test (ThreadSanitizer)"
  run build-tsan/tests/"$test" || status=1
done
exit $status
