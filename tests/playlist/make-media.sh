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
field() { printf "$1" >field.tmp && truncate -s 30 field.tmp && cat field.tmp && rm field.tmp; }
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

# Tags the player's own readers do not read, for TagLib: ID3v2 without ID3v1
# (2.3 in Latin-1, 2.3 in UTF-16, 2.4 in UTF-8), beside an ID3v1 tag, with a
# title ID3v1 had to cut at 30 bytes, under an upper-case extension; Vorbis
# comments in FLAC, Opus and Opus in .ogg; MP4 atoms; APEv2 in WavPack; INFO in WAV.
mp3() { ff -f lavfi -i "$(tone 44100 3)" -ac 2 -c:a libmp3lame -b:a 128k -write_id3v1 0 "$@"; }
mp3 -id3v2_version 3 -metadata title="Song" -metadata artist="Band" id3v23.mp3
mp3 -id3v2_version 3 -metadata title="Песня" -metadata artist="Группа" id3v23-utf16.mp3
mp3 -id3v2_version 4 -metadata title="Песня" -metadata artist="Группа" id3v24.mp3
mp3 -id3v2_version 3 -metadata title="Other Song" -metadata artist="Other Band" id3v1-and-v2.mp3
id3v1 id3v1-and-v2.mp3 'Song' 'Band'
mp3 -id3v2_version 3 -metadata title="Thirty Characters Are Not Enough Here" -metadata artist="Band" \
  id3v1-cut.mp3
id3v1 id3v1-cut.mp3 'Thirty Characters Are Not Enou' 'Band'
cp id3v23-utf16.mp3 UPPER.MP3
tagged() { ff -f lavfi -i "$(tone 44100 3)" -ac 2 -metadata title="Песня" -metadata artist="Группа" "$@"; }
tagged -c:a flac tagged.flac
tagged -c:a libopus -b:a 64k tagged.opus
tagged -c:a libopus -b:a 64k opus-inside.ogg
tagged -c:a aac -b:a 128k tagged.m4a
tagged -c:a wavpack tagged.wv
tagged -c:a pcm_s16le info.wav
# Every field the file information window shows.
tagged -metadata album="Альбом" -metadata date=1999 -metadata genre=Rock -metadata track=7 \
  -c:a flac album.flac

# Thirty-second files for the benchmark.
ff -f lavfi -i "$(tone 44100 30)" -ac 2 -c:a libmp3lame -b:a 128k -id3v2_version 0 -write_id3v1 0 \
  -map_metadata -1 bench.mp3
id3v1 bench.mp3 'Song' 'Band'
ff -f lavfi -i "$(tone 44100 30)" -ac 2 -c:a libvorbis -q:a 3 \
  -metadata artist="Band" -metadata title="Song" bench.ogg
ff -f lavfi -i "$(tone 44100 30)" -ac 2 -c:a wmav2 -b:a 128k \
  -metadata title="Song" -metadata author="Band" bench.wma
