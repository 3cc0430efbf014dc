#!/bin/sh
# Plays a fixture through the real server output into a private PulseAudio
# daemon's null sink, records the sink's monitor and checks that the tone was
# heard while playing, silence followed the stop at once, and the position
# reported at the stop (also after a seek) is what the sink played.
# Usage: scripts/test-audio.sh [BUILD_DIR]   (needs pulseaudio, pulseaudio-utils)
set -eu
build=$(cd "${1:-build}" && pwd)
check="$build/tests/AudioOutputCheck"
media="$build/test-media/tone-440-10s.ogg"
[ -x "$check" ] || { echo "test-audio: build the AudioOutputCheck target first" >&2; exit 2; }
for tool in pulseaudio pactl parec; do
  command -v $tool >/dev/null || { echo "test-audio: $tool is missing (apt-get install pulseaudio pulseaudio-utils)" >&2; exit 2; }
done

work=$(mktemp -d)
export XDG_RUNTIME_DIR="$work/run" PULSE_RUNTIME_PATH="$work/run/pulse" HOME="$work"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
pulse_pid= rec_pid=
cleanup() {
  [ -n "$rec_pid" ] && kill "$rec_pid" 2>/dev/null || true
  [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

pulseaudio --daemonize=no --exit-idle-time=-1 -n -F /dev/null \
  --load=module-native-protocol-unix --load="module-null-sink sink_name=nullsink" \
  --load=module-always-sink >"$work/pulse.log" 2>&1 &
pulse_pid=$!
i=0
until pactl info >/dev/null 2>&1; do
  i=$((i + 1)); [ $i -lt 50 ] || { cat "$work/pulse.log"; echo "test-audio: no sound server" >&2; exit 1; }
  sleep 0.1
done
pactl set-default-sink nullsink

# The null sink may start a new client's stream a second or more late, so
# the tone plays 3 s and the check asks only for some sound, then silence.
# It plays straight, with a jump halfway, started at the end of another
# stream (as a player starts its next track), at half the volume from
# halfway, and silenced for half a second.
for option in "" seek=5 "after=$build/test-media/tone-440-2s.wav" halve mute; do
  # A recorder asking for 20 ms makes the sink run at 20 ms, so the monitor holds little
  # that a flush takes back and positions can be checked exactly; the next track's start
  # is checked at the sink period the output gets without one (about 120 ms).
  latency=20
  case $option in after=*) latency=200 ;; esac
  parec -d nullsink.monitor --latency-msec=$latency --format=s16le --rate=44100 --channels=2 --raw >"$work/rec.raw" &
  rec_pid=$!
  sleep 0.3
  SDL_AUDIODRIVER=pulseaudio QUIB_AUDIO_DEVICE= "$check" play "$media" 3000 1000 $option | tee "$work/play.txt"
  sleep 0.5
  kill "$rec_pid"; wait "$rec_pid" 2>/dev/null || true; rec_pid=
  heard=$(sed -n 's/^position at stop: \([0-9.]*\) s.*/\1/p' "$work/play.txt")
  change=$(sed -n 's/^position at the volume change: \([0-9.]*\) s.*/\1/p' "$work/play.txt")
  silence=$(sed -n 's/^silence: \([0-9.]*\) s.*/\1/p' "$work/play.txt")
  "$check" analyse "$work/rec.raw" 3000 1000 "$heard" "$change" "$silence"
done
