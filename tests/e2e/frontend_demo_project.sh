#!/usr/bin/env bash
# The demo project builder writes a complete project: records, bitmaps, sounds and music.
set -euo pipefail
. "$(dirname "$0")/lib/on_error.sh"
build="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$build/make_demo" "$dir/demo" >/dev/null
for f in data/System.dat data/database/AnimeSet.dat data/database/Bgm.dat bmp/plt/Palette.bmp bmp/Block.bmp \
         bmp/Title.bmp bmp/Character8.bmp bmp/Accessory.bmp bmp/WorldMapChip.bmp bmp/WorldEvent.bmp \
         data/WorldMap.dat data/stg4/w1-1.stg4_000 data/stg4/w2-1.stg4_000 data/stg4/w3-1.stg4_000 \
         data/stg4/c01-1.stg4_000 data/stg4/c02-1.stg4_000 wave/se00.wav wave/se16.wav bgm/Title.mid System.ini; do
  [ -s "$dir/demo/$f" ] || { echo "missing $f"; exit 1; }
done
# Every record file starts with the data version 819.
[ "$(od -An -tu4 -N4 "$dir/demo/data/System.dat" | tr -d ' ')" = 819 ] || { echo "bad System.dat version"; exit 1; }
# A record file that cannot be written (a file stands where the stage folder goes) is named, and the
# builder fails.
mkdir -p "$dir/blocked/data"
touch "$dir/blocked/data/stg4"
if err="$("$build/make_demo" "$dir/blocked" 2>&1 >/dev/null)"; then echo "a file it could not write was not refused"; exit 1; fi
grep -qxF "make_demo: cannot write $dir/blocked/data/stg4/demo.stg4_000" <<<"$err" || { echo "not named: $err"; exit 1; }
echo "demo project ok"
