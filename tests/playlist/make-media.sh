#!/usr/bin/env bash
# Makes the media files of the playlist tests and benchmark with ffmpeg:
# make-media.sh OUTDIR
set -euo pipefail
out=${1:?usage: make-media.sh OUTDIR}
mkdir -p "$out"
cd "$out"

ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }
tone() { echo "sine=frequency=440:sample_rate=$1:duration=$2"; }
# Appends an ID3v1 tag: id3v1 FILE TITLE ARTIST (texts as printf formats).
field() { { printf "$1"; head -c 30 /dev/zero; } | head -c 30; }
id3v1() { { printf 'TAG'; field "$2"; field "$3"; head -c 65 /dev/zero; } >>"$1"; }

# MP3 at 128 kbit/s without any tag, and the same with an ID3v1 tag in
# Windows-1251 ("Песня" by "Группа").
ff -f lavfi -i "$(tone 44100 3)" -ac 2 -c:a libmp3lame -b:a 128k -id3v2_version 0 -write_id3v1 0 \
  -map_metadata -1 plain.mp3
cp plain.mp3 tagged.mp3
id3v1 tagged.mp3 '\xcf\xe5\xf1\xed\xff' '\xc3\xf0\xf3\xef\xef\xe0'
# Vorbis comments, one name in lower case.
ff -f lavfi -i "$(tone 44100 3)" -ac 2 -c:a libvorbis -q:a 3 \
  -metadata artist="Группа" -metadata TITLE="Песня" tagged.ogg
# ASF content description title and author.
ff -f lavfi -i "$(tone 44100 3)" -ac 2 -c:a wmav2 -b:a 128k \
  -metadata title="Song" -metadata author="Band" tagged.wma
ff -f lavfi -i "$(tone 22050 3)" -ac 2 -c:a pcm_s16le half.wav
ff -f lavfi -i "$(tone 8000 10.4)" -ac 1 -c:a pcm_s16le ten-four.wav
ff -f lavfi -i "$(tone 8000 10.5)" -ac 1 -c:a pcm_s16le ten-five.wav
ff -f lavfi -i "$(tone 44100 3)" -ac 2 -c:a aac -b:a 128k -f adts raw.aac
ff -f lavfi -i "$(tone 44100 3)" -ac 2 -c:a aac -b:a 128k tune.m4a
ff -f lavfi -i "$(tone 44100 3)" -ac 2 -c:a aac -b:a 128k clip.mp4
cp clip.mp4 CLIP.MP4
printf 'this is not audio\n' > text.mp3

# Thirty-second files for the benchmark.
ff -f lavfi -i "$(tone 44100 30)" -ac 2 -c:a libmp3lame -b:a 128k -id3v2_version 0 -write_id3v1 0 \
  -map_metadata -1 bench.mp3
id3v1 bench.mp3 'Song' 'Band'
ff -f lavfi -i "$(tone 44100 30)" -ac 2 -c:a libvorbis -q:a 3 \
  -metadata artist="Band" -metadata title="Song" bench.ogg
ff -f lavfi -i "$(tone 44100 30)" -ac 2 -c:a wmav2 -b:a 128k \
  -metadata title="Song" -metadata author="Band" bench.wma
