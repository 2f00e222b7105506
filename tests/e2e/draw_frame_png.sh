#!/usr/bin/env bash
# The presentation writes a chosen frame as a PNG (PLAYER_PNG_FRAMES) under the dummy video driver,
# in a Direct3D and an 8-bit DirectDraw personality.
set -euo pipefail
. "$(dirname "$0")/lib/on_error.sh"
build="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
for mode in d3d32 dd8 d3d16fs; do
  rm -f "$dir"/*.png
  PLAYER_PNG_FRAMES=2 PLAYER_PNG_DIR="$dir" "$build/frame_png" "$mode"
  [ -f "$dir/frame_000002.png" ] || { echo "frame 2 not written ($mode)"; exit 1; }
  [ ! -f "$dir/frame_000001.png" ] || { echo "frame 1 written though not chosen ($mode)"; exit 1; }
done
echo "frame png ok"
