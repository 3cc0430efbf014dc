#!/usr/bin/env bash
# Makes the thirty-second files of the tag benchmark with ffmpeg, tagged the
# way today's taggers leave them: make-media.sh OUTDIR
set -euo pipefail
out=${1:?usage: make-media.sh OUTDIR}
mkdir -p "$out"
cd "$out"

ff() {
  ffmpeg -nostdin -hide_banner -loglevel error -y \
    -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=30" -ac 2 \
    -metadata title="Песня" -metadata artist="Группа" -metadata album="Альбом" \
    -metadata date=1999 -metadata track=7 -metadata REPLAYGAIN_TRACK_GAIN="-6.48 dB" "$@"
}
# ID3v2.4 only: no ID3v1 tag for the player's own reader to find.
ff -c:a libmp3lame -b:a 128k -id3v2_version 4 -write_id3v1 0 id3v2.mp3
ff -c:a flac tagged.flac
ff -c:a libopus -b:a 96k tagged.opus
