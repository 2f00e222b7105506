#!/usr/bin/env bash
# The demo project builder writes a complete project: records, bitmaps, sounds and music.
set -euo pipefail
build="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$build/make_demo" "$dir/demo" >/dev/null
for f in data/System.dat data/database/AnimeSet.dat data/database/Bgm.dat bmp/plt/Palette.bmp bmp/Block.bmp \
         bmp/Title.bmp bmp/Character8.bmp wave/se00.wav wave/se16.wav bgm/Title.mid System.ini; do
  [ -s "$dir/demo/$f" ] || { echo "missing $f"; exit 1; }
done
# Every record file starts with the data version 819.
[ "$(od -An -tu4 -N4 "$dir/demo/data/System.dat" | tr -d ' ')" = 819 ] || { echo "bad System.dat version"; exit 1; }
echo "demo project ok"
