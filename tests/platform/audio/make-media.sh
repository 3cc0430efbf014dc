#!/bin/sh
# Makes the audio test fixtures in OUTDIR with the ffmpeg command-line tool.
# Names say what each file is: tone-440-2s.mp3 is a 440 Hz tone of 2 s.
# Usage: make-media.sh OUTDIR
set -eu
out=${1:?usage: make-media.sh OUTDIR}
mkdir -p "$out"
ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }

tone="sine=frequency=440:sample_rate=44100:duration=2"
stereo_tone="-f lavfi -i $tone -ac 2"
chirp="aevalsrc=0.8*sin(2*PI*(200+2000*t)*t)|0.8*sin(2*PI*(300+1500*t)*t):s=44100:d=2"
video="testsrc=size=64x48:rate=10:duration=2"

ff $stereo_tone -c:a pcm_s16le "$out/tone-440-2s.wav"
ff $stereo_tone -c:a libmp3lame -b:a 128k "$out/tone-440-2s.mp3"
ff $stereo_tone -c:a libmp3lame -b:a 128k -write_xing 0 "$out/tone-440-2s-noxing.mp3"
ff $stereo_tone -c:a libvorbis -q:a 4 "$out/tone-440-2s.ogg"
ff -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=10" -ac 2 -c:a libvorbis -q:a 4 "$out/tone-440-10s.ogg"
# Two tones one after the other, so that a cross-fade of the file into itself is heard as both.
ff -f lavfi -i "sine=frequency=880:sample_rate=44100:duration=4" \
  -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=12" \
  -filter_complex "[0][1]concat=n=2:v=0:a=1" -ac 2 -c:a pcm_s16le "$out/tone-880-then-440.wav"
ff $stereo_tone -c:a wmav2 -b:a 128k "$out/tone-440-2s.wma"
ff $stereo_tone -c:a aac -aac_pns 0 -b:a 128k -f adts "$out/tone-440-2s.aac"
ff $stereo_tone -c:a aac -aac_pns 0 -b:a 128k "$out/tone-440-2s.m4a"
ff -f lavfi -i "$video" $stereo_tone -c:v mpeg4 -c:a aac -aac_pns 0 -b:a 128k -shortest "$out/tone-440-2s.mp4"
ff -f lavfi -i "$video" $stereo_tone -c:v mpeg4 -c:a libmp3lame -b:a 128k -shortest "$out/tone-440-2s.avi"
ff -f lavfi -i "$video" $stereo_tone -c:v flv1 -c:a libmp3lame -b:a 128k -shortest "$out/tone-440-2s.flv"
ff -f lavfi -i "$video" $stereo_tone -c:v mpeg1video -r 25 -c:a mp2 -b:a 192k -shortest "$out/tone-440-2s.mpg"
ff -f lavfi -i "$video" $stereo_tone -c:v wmv2 -c:a wmav2 -b:a 128k -shortest "$out/tone-440-2s.wmv"
ff $stereo_tone -c:a mp2 -b:a 192k "$out/tone-440-2s.mp2"
ff -f lavfi -i "$video" -c:v mpeg4 "$out/video-only.mp4"
ff -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=1" -c:a pcm_s16le "$out/tone-440-1s-mono-22050.wav"
ff -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=1" -ac 2 -c:a flac "$out/tone-440-1s-48k.flac"
ff -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=1" -ac 6 -c:a pcm_s16le "$out/tone-440-1s-6ch.wav"

ff -f lavfi -i "$chirp" -c:a pcm_s16le "$out/chirp-2s.wav"
# The same chirp in every sample format WAVE files hold, and as RF64.
for codec in pcm_u8 pcm_s24le pcm_s32le pcm_f32le pcm_f64le; do
    ff -f lavfi -i "$chirp" -c:a $codec "$out/chirp-2s-$codec.wav"
done
ff -f lavfi -i "$chirp" -c:a pcm_s16le -rf64 always "$out/chirp-2s-rf64.wav"
ff -f lavfi -i "$chirp" -c:a flac "$out/chirp-2s.flac"
ff -f lavfi -i "$chirp" -c:a flac -sample_fmt s32 -bits_per_raw_sample 24 "$out/chirp-2s-24bit.flac"
ff -f lavfi -i "$chirp" -c:a libmp3lame -b:a 32k -ar 22050 "$out/chirp-2s-22050-32k.mp3"
# Layer III at the lower rates, 576 frames a frame: MPEG-2 (16-24 kHz; not 24 kHz, where FFmpeg
# 5.1 and mpg123 decode the high bands apart) and MPEG-2.5 (8-12 kHz).
ff -f lavfi -i "$chirp" -c:a libmp3lame -q:a 4 -ar 22050 "$out/chirp-2s-22050-vbr.mp3"
ff -f lavfi -i "$chirp" -c:a libmp3lame -b:a 32k -ar 16000 -write_xing 0 "$out/chirp-2s-16000-noxing.mp3"
ff -f lavfi -i "$chirp" -c:a libmp3lame -b:a 16k -ar 11025 "$out/chirp-2s-11025-16k.mp3"
ff -f lavfi -i "$chirp" -c:a libmp3lame -q:a 6 -ar 8000 "$out/chirp-2s-8000-vbr.mp3"
ff -f lavfi -i "$chirp" -c:a libmp3lame -b:a 16k -ar 12000 -write_xing 0 "$out/chirp-2s-12000-noxing.mp3"
# The same streams in MP4, whose edit list trims them, and in Matroska, which counts in ms.
ff -f lavfi -i "$chirp" -c:a libmp3lame -b:a 32k -ar 22050 "$out/chirp-2s-22050-32k-mp3.mp4"
ff -f lavfi -i "$chirp" -c:a libmp3lame -q:a 4 -ar 22050 "$out/chirp-2s-22050-vbr-mp3.mp4"
ff -f lavfi -i "$chirp" -c:a libmp3lame -q:a 4 -ar 22050 "$out/chirp-2s-22050-vbr-mp3.mkv"
ff -f lavfi -i "$chirp" -ac 1 -c:a libmp3lame -b:a 64k "$out/chirp-2s-mono.mp3"
ff -f lavfi -i "$chirp" -c:a libmp3lame -b:a 128k -write_xing 0 "$out/chirp-2s-cbr.mp3"
ff -f lavfi -i "$chirp" -c:a libmp3lame -q:a 2 "$out/chirp-2s-vbr.mp3"
ff -f lavfi -i "$chirp" -c:a libvorbis -q:a 4 "$out/chirp-2s.ogg"
ff -f lavfi -i "$chirp" -c:a aac -aac_pns 0 -b:a 128k "$out/chirp-2s.m4a"
ff -f lavfi -i "$chirp" -c:a wmav2 -b:a 128k "$out/chirp-2s.wma"

# A full-scale sine exactly on FFT bin 40 of 1024 at 44 100 Hz: the left
# channel at full scale, the right at half.
bin40="sin(2*PI*40*44100/1024*t)"
ff -f lavfi -i "aevalsrc=$bin40|0.5*$bin40:s=44100:d=1" -c:a pcm_s16le "$out/sine-bin40-1s.wav"

ff -f lavfi -i "aevalsrc=$bin40:s=44100:d=1" -c:a pcm_s16le "$out/sine-bin40-mono-1s.wav"

# Sines of amplitude 0.25 on the equaliser's band centres.
for f in 31 62 125 250 500 1000 2000 4000 8000 16000; do
    ff -f lavfi -i "aevalsrc=0.25*sin(2*PI*$f*t)|0.25*sin(2*PI*$f*t):s=44100:d=2" -c:a pcm_s16le "$out/sine-$f-2s.wav"
done

printf 'not audio at all\n' > "$out/not-audio.mp3"
touch "$out/.stamp"
