#!/bin/sh
# The player's end-to-end session, run inside a virtual X server with a private PulseAudio
# daemon whose null sink's monitor is recorded. Prints key=value lines; times are seconds
# since the epoch.
# Usage: player-session.sh PROGRAMDIR MEDIADIR LOGDIR
P="$1"; MEDIA="$2"; LOG="$3"
TWO_TONES="$MEDIA/tone-880-then-440.wav"
HANDED="$MEDIA/sine-1000-2s.wav"
MAIN_TITLE='Quib - Media Player'
LIST_TITLE='Quib - Плейлист'
BOX_TITLE='Ошибка! Невозможно воспроизвести файл.'

now() { date +%s.%N; }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
# The first viewable window whose whole title is $1, waiting up to 15 s; empty when none.
find_window() {
  for i in $(seq 150); do
    for id in $(xdotool search --name "^$1\$" 2>/dev/null); do
      if viewable "$id"; then echo "$id"; return; fi
    done
    sleep 0.1
  done
}
# A child that has ended (a zombie until it is waited for still answers kill -0).
ended() {
  state=$(ps -o stat= -p "$1" 2>/dev/null)
  [ -z "$state" ] || [ "${state#Z}" != "$state" ]
}
# Waits up to 15 s for child $1 to end and sets $status to its exit status, or to "hung"
# (then kills it).
wait_exit() {
  for i in $(seq 150); do
    if ended "$1"; then wait "$1"; status=$?; return; fi
    sleep 0.1
  done
  kill -KILL "$1"; wait "$1" 2>/dev/null; status=hung
}
props() {
  xprop -id "$1" _NET_WM_NAME WM_CLASS _NET_WM_PID | sed 's/^[^=]*= //'
  xprop -len 1000000 -id "$1" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' '
  echo
}
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

pulseaudio --daemonize=no --exit-idle-time=-1 -n -F /dev/null \
  --load=module-native-protocol-unix --load="module-null-sink sink_name=nullsink" \
  --load=module-always-sink >"$LOG/pulse.log" 2>&1 &
pulse=$!
for i in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl set-default-sink nullsink
parec -d nullsink.monitor --latency-msec=20 --format=s16le --rate=44100 --channels=2 --raw \
  >"$LOG/rec.raw" &
rec=$!
# The monitor's stream may start late: the player starts once samples arrive. The recording
# is placed in time by its end.
for i in $(seq 100); do [ -s "$LOG/rec.raw" ] && break; sleep 0.05; done

QUIB_AUDIO_DEVICE= "$P/player" "$TWO_TONES" >"$LOG/first.log" 2>&1 &
first=$!
echo "first_pid=$first"
main=$(find_window "$MAIN_TITLE")
echo "main_shown=$([ -n "$main" ] && echo 1 || echo 0)"
list=$(find_window "$LIST_TITLE")
echo "list_shown=$([ -n "$list" ] && echo 1 || echo 0)"
[ -n "$main" ] && props "$main" >"$LOG/main.props"
[ -n "$list" ] && props "$list" >"$LOG/list.props"
viewable_windows=0
for id in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
  if viewable "$id"; then
    viewable_windows=$((viewable_windows + 1))
    xwininfo -id "$id" | sed -n 's/^xwininfo: Window id: [^ ]* //p' >>"$LOG/windows.txt"
  fi
done
echo "viewable=$viewable_windows"

# The file starts with 4 s of 880 Hz, then 440 Hz: Next in the 440 Hz part plays the file
# again from its start while the old stream fades out.
sleep 5.5
echo "next_at=$(now)"
click "$main" 180 89 # NextBtn
sleep 2.2
echo "pause_at=$(now)"
click "$main" 147 89 # PlayBtn
sleep 1.5
echo "play_at=$(now)"
click "$main" 147 89
sleep 1.2
# The keys, once a click on the face has given the window the keyboard (there is no window
# manager to give it): M mutes, M again unmutes, Space pauses and plays.
click "$main" 150 125
sleep 0.3
echo "mute_at=$(now)"
xdotool key m
sleep 1.5
echo "unmute_at=$(now)"
xdotool key m
sleep 1.5
echo "space_at=$(now)"
xdotool key space
sleep 1.5
echo "space_again_at=$(now)"
xdotool key space
sleep 1.2
# A second start hands its file over and ends at once.
QUIB_AUDIO_DEVICE= "$P/player" "$HANDED" >"$LOG/second.log" 2>&1
echo "second_exit=$?"
echo "handed_at=$(now)"
sleep 1.5
echo "rec_end=$(now)"
kill "$rec"; wait "$rec" 2>/dev/null
if kill -0 "$first" 2>/dev/null; then echo "first_alive=1"; else echo "first_alive=0"; fi
kill -TERM "$first"
wait_exit "$first"
echo "first_exit=$status"
cp "$P/data/config.ini" "$LOG/config-after-term.ini"

# SIGTERM while the box about the first argument is open: the box goes, and the player ends
# as its close button ends it, writing the configuration.
rm -f "$P/data/config.ini"
QUIB_AUDIO_DEVICE= "$P/player" "$MEDIA/no-such-file.wav" >"$LOG/boxed.log" 2>&1 &
boxed=$!
box=$(find_window "$BOX_TITLE")
echo "box_shown=$([ -n "$box" ] && echo 1 || echo 0)"
kill -TERM "$boxed"
wait_exit "$boxed"
echo "boxed_exit=$status"
echo "boxed_config=$([ -f "$P/data/config.ini" ] && echo 1 || echo 0)"
cp "$P/data/config.ini" "$LOG/config-fresh.ini" 2>/dev/null

# No sound output: one box names the cause; dismissed, the program ends with 1.
QUIB_AUDIO_DEVICE=999 "$P/player" "$TWO_TONES" >"$LOG/silent.log" 2>&1 &
silent=$!
failure=$(find_window "$MAIN_TITLE")
echo "failure_box=$([ -n "$failure" ] && echo 1 || echo 0)"
if [ -n "$failure" ]; then
  xdotool mousemove --window "$failure" 20 20 # the pointer gives the box the keyboard
  sleep 0.2
  xdotool key Return
fi
wait_exit "$silent"
echo "silent_exit=$status"

kill "$pulse" 2>/dev/null; wait "$pulse" 2>/dev/null
exit 0
