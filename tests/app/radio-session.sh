#!/bin/sh
# The radio's end-to-end session, run inside a virtual X server with a private PulseAudio
# daemon whose null sink's monitor is recorded and a private session bus: the radio button's
# menu plays the first station of the list; the desktop's media controls are asked for the
# title every half second and the main window is photographed every two. Prints key=value
# lines; times are seconds since the epoch.
# Usage: radio-session.sh PROGRAMDIR LOGDIR
P="$1"; LOG="$2"
MAIN_TITLE='Quib - Media Player'

now() { date +%s.%N; }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
find_window() {
  for i in $(seq 150); do
    for id in $(xdotool search --name "^$1\$" 2>/dev/null); do
      if viewable "$id"; then echo "$id"; return; fi
    done
    sleep 0.1
  done
}
title() {
  gdbus call --session --dest org.mpris.MediaPlayer2.quib --object-path /org/mpris/MediaPlayer2 \
    --method org.freedesktop.DBus.Properties.Get org.mpris.MediaPlayer2.Player Metadata \
    2>/dev/null | sed -n "s/.*'xesam:title': <'\([^']*\)'>.*/\1/p"
}

eval "$(dbus-launch --sh-syntax)"
pulseaudio --daemonize=no --exit-idle-time=-1 -n -F /dev/null \
  --load=module-native-protocol-unix --load="module-null-sink sink_name=nullsink" \
  --load=module-always-sink >"$LOG/pulse.log" 2>&1 &
pulse=$!
for i in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl set-default-sink nullsink
parec -d nullsink.monitor --latency-msec=20 --format=s16le --rate=44100 --channels=2 --raw \
  >"$LOG/rec.raw" &
rec=$!
for i in $(seq 100); do [ -s "$LOG/rec.raw" ] && break; sleep 0.05; done

QUIB_AUDIO_DEVICE= "$P/player" >"$LOG/player.log" 2>&1 &
player=$!
main=$(find_window "$MAIN_TITLE")
echo "main_shown=$([ -n "$main" ] && echo 1 || echo 0)"
sleep 1
# The radio button, then the menu's first entry just below and right of the pointer.
xdotool mousemove --window "$main" 62 58 click 1
sleep 0.7
xdotool mousemove_relative 15 9 click 1
echo "play_at=$(now)"
for i in $(seq 28); do
  sleep 0.5
  echo "title_$i=$(now) $(title)"
  if [ $((i % 4)) -eq 0 ]; then
    xwd -silent -id "$main" -out "$LOG/shot_$i.xwd" &&
      convert "$LOG/shot_$i.xwd" "$LOG/shot_$i.ppm" && echo "shot_$i=$(now)"
  fi
done
echo "rec_end=$(now)"
kill "$rec"; wait "$rec" 2>/dev/null
kill -TERM "$player"
for i in $(seq 100); do kill -0 "$player" 2>/dev/null || break; sleep 0.1; done
kill -KILL "$player" 2>/dev/null
wait "$player" 2>/dev/null
kill "$pulse" 2>/dev/null; wait "$pulse" 2>/dev/null
kill "$DBUS_SESSION_BUS_PID" 2>/dev/null
exit 0
