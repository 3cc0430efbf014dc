#!/usr/bin/env bash
# Makes the tagged media files of the TagLib reader tests with ffmpeg:
# make-media.sh OUTDIR
set -euo pipefail
out=${1:?usage: make-media.sh OUTDIR}
mkdir -p "$out"
cd "$out"

ff() { ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "$1" "${@:2}"; }
tone="sine=frequency=440:sample_rate=44100:duration=1"
fields=(
  -metadata title="Песня" -metadata artist="Группа" -metadata album="Альбом"
  -metadata date=1999 -metadata genre="Рок" -metadata track=7 -metadata comment="Заметка"
  -metadata REPLAYGAIN_TRACK_GAIN="-6.48 dB" -metadata REPLAYGAIN_TRACK_PEAK=0.988
  -metadata REPLAYGAIN_ALBUM_GAIN="+1.25 dB" -metadata REPLAYGAIN_ALBUM_PEAK=1.05
)

# Every field in each kind of tag ffmpeg writes.
ff "$tone" -c:a libmp3lame -id3v2_version 3 -write_id3v1 0 "${fields[@]}" fields-id3v23.mp3
ff "$tone" -c:a libmp3lame -id3v2_version 4 -write_id3v1 0 "${fields[@]}" fields-id3v24.mp3
ff "$tone" -c:a flac "${fields[@]}" fields.flac
ff "$tone" -c:a libopus "${fields[@]}" fields.opus
ff "$tone" -c:a libvorbis "${fields[@]}" fields.ogg
ff "$tone" -c:a aac "${fields[@]}" fields.m4a
ff "$tone" -c:a wavpack "${fields[@]}" fields.wv
ff "$tone" -c:a pcm_s16le "${fields[@]}" fields.wav
ff "$tone" -c:a pcm_s16be -write_id3v2 1 "${fields[@]}" fields.aiff
ff "$tone" -c:a wmav2 "${fields[@]}" fields.wma
# Opus loudness in its own form: -512 is -2 dB towards -23 LUFS.
ff "$tone" -c:a libopus -metadata title=Loud -metadata R128_TRACK_GAIN=-512 \
  -metadata R128_ALBUM_GAIN=256 r128.opus
# No tags at all, for the tests that add their own.
ff "$tone" -c:a libmp3lame -id3v2_version 0 -write_id3v1 0 -write_xing 0 -map_metadata -1 \
  -fflags +bitexact -flags:a +bitexact bare.mp3
ff "$tone" -c:a aac -map_metadata -1 -fflags +bitexact -flags:a +bitexact bare.m4a
ff "$tone" -c:a flac -map_metadata -1 -fflags +bitexact -flags:a +bitexact bare.flac
