#!/usr/bin/env bash
# CPU of the sound server while one stream plays: the audio library's server output
# (build/tests/AudioOutputCheck) against the peer player (Audacious, headless, PulseAudio
# output), and optionally against the same check of another build (the state before a
# change), in turn on one private PulseAudio daemon with a null sink and no recorder.
# Per run: the server's CPU (all its threads, from schedstat) and its threads' context
# switches per second over PLAY_SECONDS, and what the stream got (buffer, sink latency).
# Rounds rotate which one goes first; medians and ratios are printed.
# Usage: bench/program/sound-server.sh [BUILD_DIR [REFERENCE_BUILD_DIR]]
#   ROUNDS (7) and PLAY_SECONDS (20) change the run.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
reference=${2:+$(cd "$2" && pwd)}
rounds=${ROUNDS:-7}
play=${PLAY_SECONDS:-20}
for b in "$build" ${reference:+"$reference"}; do
  [ -x "$b/tests/AudioOutputCheck" ] || { echo "sound-server bench: build AudioOutputCheck in $b first" >&2; exit 2; }
done
if ! command -v audacious >/dev/null; then
  echo "sound-server bench: installing the peer (Debian package audacious)"
  if [ "$(id -u)" = 0 ]; then apt-get install -y audacious >/dev/null; else sudo apt-get install -y audacious >/dev/null; fi
fi
for tool in pulseaudio pactl ffmpeg; do
  command -v $tool >/dev/null || { echo "sound-server bench: $tool is missing" >&2; exit 2; }
done

work=$(mktemp -d)
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" PULSE_RUNTIME_PATH="$work/run/pulse"
export XDG_CONFIG_HOME="$work/home/.config"
unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY QUIB_AUDIO_DEVICE SDL_AUDIODRIVER
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
pulse_pid= player_pid=
cleanup() {
  [ -n "$player_pid" ] && kill "$player_pid" 2>/dev/null || true
  [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

pulseaudio --daemonize=no --exit-idle-time=-1 -n -F /dev/null \
  --load=module-native-protocol-unix --load="module-null-sink sink_name=nullsink" \
  --load=module-always-sink >"$work/pulse.log" 2>&1 &
pulse_pid=$!
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl set-default-sink nullsink
song="$work/song.mp3"
ffmpeg -nostdin -loglevel error -f lavfi -i "aevalsrc=0.4*sin(2*PI*(200+20*t)*t)|0.4*sin(2*PI*(300+15*t)*t):s=44100:d=$((play + 30))" \
  -c:a libmp3lame -b:a 192k "$song"

# CPU nanoseconds and context switches of every thread of the server.
server_counts() {
  for t in /proc/"$pulse_pid"/task/*; do
    echo "$(cut -d' ' -f1 "$t/schedstat") $(awk '/ctxt_switches/{s += $2} END{print s}' "$t/status")"
  done | awk '{c += $1; w += $2} END{printf "%.0f %d\n", c, w}'
}

# One run of $1 (peer, quib, reference): appends "cpu% switches/s buffer_ms sink_ms".
run() {
  local who=$1
  case $who in
    peer) audacious -H -p "$song" >/dev/null 2>&1 & ;;
    quib) "$build/tests/AudioOutputCheck" play "$song" $(((play + 10) * 1000)) 0 >/dev/null 2>&1 & ;;
    reference) "$reference/tests/AudioOutputCheck" play "$song" $(((play + 10) * 1000)) 0 >/dev/null 2>&1 & ;;
  esac
  player_pid=$!
  sleep 3
  local got; got=$(pactl list sinks | awk '/configured/{gsub(/[^0-9 ]/, ""); print int($2 / 1000)}' | head -1)
  local buffer; buffer=$(pactl list sink-inputs | awk '/Buffer Latency/{print int($3 / 1000)}' | head -1)
  local c0 w0 c1 w1
  read -r c0 w0 < <(server_counts)
  sleep "$play"
  read -r c1 w1 < <(server_counts)
  kill "$player_pid" 2>/dev/null || true
  wait "$player_pid" 2>/dev/null || true
  player_pid=
  awk -v c=$((c1 - c0)) -v w=$((w1 - w0)) -v t="$play" -v b="${buffer:-0}" -v s="${got:-0}" \
    'BEGIN{printf "%.3f %.1f %s %s\n", 100 * c / 1e9 / t, w / t, b, s}' >>"$work/$who"
  sleep 1
}

who=(quib peer ${reference:+reference})
echo "sound-server bench: $rounds rounds, $play s of playing each"
for r in $(seq "$rounds"); do
  n=${#who[@]}
  for i in $(seq 0 $((n - 1))); do run "${who[$(((i + r) % n))]}"; done
  echo "  round $r done"
done

median() { sort -g | awk '{a[NR] = $1} END{print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
col() { awk -v c="$2" '{print $c}' "$work/$1" | median; }
printf '%-44s %10s %10s %10s %10s\n' "median of $rounds" CPU% "switches/s" "buffer ms" "sink ms"
for w in "${who[@]}"; do
  printf '%-44s %10s %10s %10s %10s\n' "sound server while $w plays" "$(col "$w" 1)" "$(col "$w" 2)" "$(col "$w" 3)" "$(col "$w" 4)"
done
awk -v q="$(col quib 1)" -v p="$(col peer 1)" 'BEGIN{printf "ratio quib / peer: %.2f (goal <= 1.0)\n", q / p}'
if [ -n "$reference" ]; then
  awk -v q="$(col quib 1)" -v r="$(col reference 1)" 'BEGIN{printf "ratio quib / reference build: %.2f\n", q / r}'
fi
