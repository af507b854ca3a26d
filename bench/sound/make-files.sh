#!/usr/bin/env bash
# The sound rows' files, made with ffmpeg (tools/install.sh installs it) into
# OUT_DIR: ten seconds of stereo at 48 kHz (two chords that swell and a little
# noise, so that no codec meets silence) as 16-bit WAV, the same at 44.1 kHz
# (decoded to 48 kHz, the resampler's row), Ogg Vorbis, Ogg Opus, MP3, AAC in
# M4A and FLAC, at the rates games ship. Usage: make-files.sh OUT_DIR.
# Makes nothing again when the files are there and newer than this script.
set -euo pipefail
out=${1:?usage: make-files.sh OUT_DIR}
stamp=$out/.made
if [ -f "$stamp" ] && [ "$stamp" -nt "$0" ]; then exit 0; fi
command -v ffmpeg >/dev/null || { echo "make-files.sh: no ffmpeg (tools/install.sh installs it)" >&2; exit 1; }
mkdir -p "$out"
rm -f "$stamp"
signal="0.25*sin(2*PI*220*t)+0.15*sin(2*PI*331*t)*sin(2*PI*0.5*t)+0.1*(random(0)-0.5)"
signal+="|0.25*sin(2*PI*277*t)+0.15*sin(2*PI*440*t)*cos(2*PI*0.3*t)+0.1*(random(1)-0.5)"
ffmpeg -hide_banner -loglevel error -y -f lavfi -i "aevalsrc=exprs='$signal':s=48000:d=10" \
  -c:a pcm_s16le -bitexact "$out/source.wav"
# name, then ffmpeg's output options
while read -r name options; do
  # shellcheck disable=SC2086
  ffmpeg -hide_banner -loglevel error -y -i "$out/source.wav" $options -map_metadata -1 -bitexact "$out/$name" </dev/null
done <<'FILES'
sound.wav -c:a pcm_s16le
sound-44k.wav -ar 44100 -c:a pcm_s16le
sound.ogg -c:a libvorbis -q:a 5
sound.opus -c:a libopus -b:a 128k
sound.mp3 -c:a libmp3lame -b:a 192k
sound.m4a -c:a aac -b:a 192k
sound.flac -c:a flac
FILES
rm -f "$out/source.wav"
touch "$stamp"
