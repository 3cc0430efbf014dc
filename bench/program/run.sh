#!/usr/bin/env bash
# The whole program against a peer skinned player (Audacious with its Winamp Classic
# interface, GTK), each run in turn on a private Xvfb with a private PulseAudio null sink:
#   exec -> main window mapped (MapNotify on the root window, the child's _NET_WM_PID),
#   RSS and PSS at 3 s and at the end of playing an MP3,
#   CPU of the player, the sound server and the X server while playing, with a spectrum
#   visualisation and with none, and the player's voluntary context switches per second,
#   1000 MP3 files taken in (Quib: one XDND drop on the playlist; the peer: -e FOLDER), until
#   every file has been read (inotify).
# Each round also runs a bare Qt window that only repaints the spectrum's two areas every
# 20 ms (quib-qt-tick-floor): what Qt Widgets alone costs for the tick the player keeps.
# Rounds alternate which player goes first; medians and Quib/peer ratios are printed.
# Usage: bench/program/run.sh [BUILD_DIR]
#   ROUNDS (7), PLAY_SECONDS (60), INTAKE_FILES (1000) change the run; QUIB_XPROBE names the X
#   helper when BUILD_DIR has none, QUIB_MAIN_TITLE and QUIB_PLAYLIST_TITLE the windows' titles
#   (a part, or "=" and the whole title) for an older build measured with this script.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
rounds=${ROUNDS:-7}
play=${PLAY_SECONDS:-60}
files=${INTAKE_FILES:-1000}
probe=${QUIB_XPROBE:-$build/bench-tools/quib-xprobe}
floor_program=$(dirname "$probe")/quib-qt-tick-floor
main_title=${QUIB_MAIN_TITLE:-=Quib - Media Player}
playlist_title=${QUIB_PLAYLIST_TITLE:-=Quib - Плейлист}
[ -x "$probe" ] && [ -x "$build/bin/player" ] || { echo "program bench: build the player and quib-xprobe first" >&2; exit 2; }
if ! command -v audacious >/dev/null; then
  echo "program bench: installing the peer (Debian package audacious)"
  if [ "$(id -u)" = 0 ]; then apt-get install -y audacious >/dev/null; else sudo apt-get install -y audacious >/dev/null; fi
fi
for tool in Xvfb pulseaudio pactl ffmpeg; do
  command -v $tool >/dev/null || { echo "program bench: $tool is missing" >&2; exit 2; }
done

work=$(mktemp -d)
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" PULSE_RUNTIME_PATH="$work/run/pulse"
export XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
unset DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER WAYLAND_DISPLAY QT_QPA_PLATFORM QUIB_AUDIO_DEVICE SDL_AUDIODRIVER
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
xvfb_pid= pulse_pid= player_pid=
cleanup() {
  [ -n "$player_pid" ] && kill "$player_pid" 2>/dev/null || true
  [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
pulseaudio --daemonize=no --exit-idle-time=-1 -n -F /dev/null \
  --load=module-native-protocol-unix --load="module-null-sink sink_name=nullsink" \
  --load=module-always-sink >"$work/pulse.log" 2>&1 &
pulse_pid=$!
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl set-default-sink nullsink

# Media: a three-minute MP3 to play, and a folder of short tagged MP3s to take in.
song="$work/song.mp3"
ffmpeg -nostdin -loglevel error -f lavfi -i "aevalsrc=0.4*sin(2*PI*(200+20*t)*t)+0.2*sin(2*PI*3000*t)|0.4*sin(2*PI*(300+15*t)*t):s=44100:d=180" \
  -c:a libmp3lame -b:a 192k -metadata artist=Bench -metadata title=Song "$song"
mkdir -p "$work/intake"
ffmpeg -nostdin -loglevel error -f lavfi -i "sine=f=440:d=5" -c:a libmp3lame -b:a 64k \
  -metadata artist=Bench -metadata title=Tone "$work/tone.mp3"
for i in $(seq -w 1 "$files"); do cp "$work/tone.mp3" "$work/intake/track$i.mp3"; done
for f in "$work"/intake/*.mp3; do printf 'file://%s\r\n' "$f"; done >"$work/uris.txt"

# Quib runs from a copy of the program folder, so its data/ (configuration, saved session)
# is the bench's own and starts the same every run.
quib="$work/quib"
cp -r "$build/bin" "$quib"
rm -rf "$quib/data" && mkdir -p "$quib/data"
quib_config() { # ModeVis: 3 is the spectrum plug-in (the third in name order), -1 none
  rm -rf "$quib/data" && mkdir -p "$quib/data"
  printf '[Main]\nLeft=0\nTop=0\nModeVis=%s\n[PlayList]\nLeft=300\nTop=0\nWidth=451\nHeight=562\n' "$1" >"$quib/data/config.ini"
}

# The peer: its plug-in registry written by one start, then the skinned interface and the
# PulseAudio output chosen; vis_type 0 is its spectrum analyser, 3 none.
aud="$HOME/.config/audacious"
audacious -G >/dev/null 2>&1 &
first=$!
for _ in $(seq 100); do [ -s "$aud/config" ] || [ -d "$aud" ] && break; sleep 0.1; done
sleep 2; kill "$first"; wait "$first" 2>/dev/null || true
awk '
  /^(iface|output|general|effect|input|transport|playlist|vis) /{plugin=$2}
  /^enabled /{
    if (plugin ~ /\/skins\.so$/ || plugin ~ /\/pulse_audio\.so$/) $0="enabled 1";
    else if (plugin ~ /\/(gtkui|qtui|skins-qt)\.so$/ || plugin ~ /\/(alsa|sdlout|qtaudio|oss4|sndio-ng|jack-ng|filewriter)\.so$/) $0="enabled 0";
  }
  {print}' "$aud/plugin-registry" >"$work/registry" && mv "$work/registry" "$aud/plugin-registry"
peer_config() {
  rm -rf "$aud/playlists" "$aud/playlist-state"
  grep -v '^vis_type=' "$aud/config" 2>/dev/null | awk -v vis="$1" '
    {print} /^\[skins\]$/{print "vis_type=" vis; done=1}
    END{if (!done) print "[skins]\nvis_type=" vis}' >"$work/config" && mv "$work/config" "$aud/config"
}

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/{s += $2} END{print s + 0}'; }
memory() { awk '/^Rss:/{r=$2} /^Pss:/{p=$2} END{printf "%.1f %.1f", r / 1024, p / 1024}' "/proc/$1/smaps_rollup"; }
hz=$(getconf CLK_TCK)

# Starts player $1 with the remaining arguments; sets player_pid, prints the map time.
start() {
  local who=$1; shift
  local title=$main_title
  [ "$who" = peer ] && title=Audacious
  if [ "$who" = quib ]; then set -- "$quib/player" "$@"; else set -- audacious -G "$@"; fi
  # The player keeps running: its output goes to a log, not to a pipe that would stay open.
  "$probe" map "$title" -- "$@" >"$work/map.out" 2>>"$work/players.log" </dev/null ||
    { tail -5 "$work/players.log" >&2; return 1; }
  local ms
  read -r ms player_pid <"$work/map.out"
  echo "$ms"
}
stop() {
  kill "$player_pid" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$player_pid" 2>/dev/null || break; sleep 0.05; done
  kill -9 "$player_pid" 2>/dev/null || true
  player_pid=
  sleep 0.5
}

# One playing run: vis ($2) on, the song playing; appends
# "rss3 pss3 rss pss cpu pulse x cs/s avcodec-maps".
playing() {
  local who=$1 vis=$2
  if [ "$who" = quib ]; then quib_config "$vis"; start quib "$song" >/dev/null
  else peer_config "$vis"; start peer -p "$song" >/dev/null; fi
  sleep 3
  local m3; m3=$(memory "$player_pid")
  local p0 s0 x0 c0; p0=$(ticks "$player_pid"); s0=$(ticks "$pulse_pid"); x0=$(ticks "$xvfb_pid"); c0=$(switches "$player_pid")
  sleep "$play"
  local p1 s1 x1 c1; p1=$(ticks "$player_pid"); s1=$(ticks "$pulse_pid"); x1=$(ticks "$xvfb_pid"); c1=$(switches "$player_pid")
  local m; m=$(memory "$player_pid")
  local av; av=$(grep -c libavcodec "/proc/$player_pid/maps" || true)
  stop
  awk -v m3="$m3" -v m="$m" -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v x=$((x1 - x0)) -v c=$((c1 - c0)) -v t="$play" -v hz="$hz" \
    -v av="$av" 'BEGIN{printf "%s %s %.2f %.2f %.2f %.1f %d\n", m3, m, 100 * p / hz / t, 100 * s / hz / t, 100 * x / hz / t, c / t, av}'
}

# The Qt floor of the spectrum's tick (bench/program/QtTickFloor.cpp): "cpu x" over the same time.
floor_run() {
  "$probe" map "=Quib tick floor" -- "$floor_program" >"$work/map.out" 2>>"$work/players.log" </dev/null || return 1
  local ms; read -r ms player_pid <"$work/map.out"
  sleep 3
  local p0 x0; p0=$(ticks "$player_pid"); x0=$(ticks "$xvfb_pid")
  sleep "$play"
  local p1 x1; p1=$(ticks "$player_pid"); x1=$(ticks "$xvfb_pid")
  stop
  awk -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v t="$play" -v hz="$hz" 'BEGIN{printf "%.2f %.2f\n", 100 * p / hz / t, 100 * x / hz / t}'
}

intake() {
  local who=$1
  if [ "$who" = quib ]; then
    quib_config -1; start quib >/dev/null; sleep 1
    "$probe" drop "$playlist_title" 100 200 "$work/uris.txt" "$work/intake" "$files"
  else
    peer_config 3; start peer >/dev/null; sleep 1
    "$probe" watch "$work/intake" "$files" -- audacious -e "$work/intake"
  fi
  stop
}

results="$work/results"
mkdir -p "$results"
echo "program bench: $rounds rounds, $play s of playing, $files files taken in (display $DISPLAY)"
for r in $(seq "$rounds"); do
  if [ $((r % 2)) = 1 ]; then order="quib peer"; else order="peer quib"; fi
  for who in $order; do
    if [ "$who" = quib ]; then quib_config -1; else peer_config 3; fi
    start "$who" >>"$results/$who.map"; stop
  done
  for vis in spectrum none; do
    for who in $order; do
      if [ "$who" = quib ]; then v=-1; [ $vis = spectrum ] && v=3; else v=3; [ $vis = spectrum ] && v=0; fi
      playing "$who" "$v" >>"$results/$who.$vis"
    done
  done
  [ -x "$floor_program" ] && floor_run >>"$results/floor.spectrum"
  for who in $order; do intake "$who" >>"$results/$who.intake"; done
  echo "  round $r done"
done

median() { sort -g | awk '{a[NR] = $1} END{print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
col() { awk -v c="$2" '{print $c}' "$results/$1" | median; }
row() { # label, file suffix, column, unit
  local q p; q=$(col "quib.$2" "$3"); p=$(col "peer.$2" "$3")
  awk -v l="$1" -v q="$q" -v p="$p" -v u="$4" 'BEGIN{printf "%-58s %10.2f %10.2f %8.2f  %s\n", l, q, p, (p > 0 ? q / p : 0), u}'
}
printf '%-58s %10s %10s %8s\n' "figure (median of $rounds)" Quib Audacious ratio
row "exec -> main window mapped" map 1 ms
row "RSS at 3 s of playing (spectrum on)" spectrum 1 MiB
row "PSS at 3 s of playing (spectrum on)" spectrum 2 MiB
row "RSS at $((play + 3)) s of playing (spectrum on)" spectrum 3 MiB
row "PSS at $((play + 3)) s of playing (spectrum on)" spectrum 4 MiB
row "FFmpeg's libavcodec mapped while playing the MP3 (maps)" spectrum 9 ""
for vis in spectrum none; do
  row "CPU of the player, $vis" $vis 5 "% of a core"
  row "CPU of the sound server meanwhile, $vis" $vis 6 "% of a core"
  row "CPU of the X server meanwhile, $vis" $vis 7 "% of a core"
  row "voluntary context switches of the player, $vis" $vis 8 "per s"
done
if [ -s "$results/floor.spectrum" ]; then
  # What Qt Widgets alone costs for the spectrum's 20 ms repaints, against the peer's whole player.
  for c in 1 2; do
    what="CPU of bare Qt repainting box and line every 20 ms"
    [ $c = 2 ] && what="CPU of the X server meanwhile, bare Qt"
    q=$(col floor.spectrum $c); p=$(col peer.spectrum $((c == 1 ? 5 : 7)))
    awk -v l="$what" -v q="$q" -v p="$p" 'BEGIN{printf "%-58s %10.2f %10.2f %8.2f  %% of a core\n", l, q, p, (p > 0 ? q / p : 0)}'
  done
  awk -v q="$(col quib.spectrum 5)" -v f="$(col floor.spectrum 1)" \
    'BEGIN{printf "%-58s %10.2f  (the player, spectrum on / the bare Qt floor)\n", "player over the Qt floor", (f > 0 ? q / f : 0)}'
fi
row "$files MP3 files taken in, every file read" intake 1 ms
row "opens per file during the intake" intake 2 ""
