#!/usr/bin/env bash
# Lines of Japanese text, drawn with the font that stands for "ＭＳ ゴシック", written as PNGs: the
# rasteriser's coverage, and a framed text box drawn through the game's font on the back buffer.
set -euo pipefail
. "$(dirname "$0")/lib/on_error.sh"
build="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
out="$("$build/text_png" "$dir/text.png" 24)"
echo "$out"
case "$out" in *ipag*|*japanese-gothic*) ;; *) echo "not the IPA Gothic face"; exit 1 ;; esac
[ "$(od -An -tx1 -N8 "$dir/text.png" | tr -d ' ')" = 89504e470d0a1a0a ] || { echo "not a PNG"; exit 1; }
[ "$(stat -c %s "$dir/text.png")" -gt 1000 ] || { echo "PNG too small"; exit 1; }
# The same text as the game draws it: a framed box of a cached font on the back buffer.
[ "$(od -An -tx1 -N8 "$dir/text.png.frame.png" | tr -d ' ')" = 89504e470d0a1a0a ] || { echo "no frame PNG"; exit 1; }
[ "$(stat -c %s "$dir/text.png.frame.png")" -gt 2000 ] || { echo "frame PNG too small"; exit 1; }
echo "text png ok"
