#!/usr/bin/env bash
# A colour scheme chosen in the options shows on every screen of 8-bit colour, play included. The
# real player, in DirectDraw 8-bit full screen, first goes to the option screen and sets the scheme
# (one step up gives scheme 1, one step down wraps to scheme 23), which it keeps in the user's
# options; started again with those options and no input, it writes frame 120 of the demo stage, the
# title and (one key, "はじめから") the world map. Each is the scheme 0 frame with every colour of the
# palette picture replaced as the scheme replaces it: schemes 0 to 11 move entries 16 to 207 down by
# 16 places per step (entry i shows entry i + 16 n, wrapping within 16..207), schemes 12 to 23 show
# row n - 11 of the palette picture in each of the twelve rows. No box shows.
set -u
. "$(dirname "$0")/lib/common.sh"
"$BUILD/make_demo" "$work/demo" >/dev/null || fail "make_demo"
sed -i -e "s/^Direct3D=[^\r]*/Direct3D=0/" -e "s/^WindowMode=[^\r]*/WindowMode=0/" -e "s/^Bpp=[^\r]*/Bpp=8/" \
  "$work/demo/System.ini"

# start DIR KEYS FRAMES [STAGE]: the player in DIR until FRAMES, in the background once fewer than
# $at_once run; frame 120 is written there.
start() {
  make_room
  # The lock takes only a folder of the user's alone.
  mkdir -p -m 700 "$1.lock"
  (cd "$1" && PLAYER_LOCK_DIR="$1.lock" PLAYER_BOX_LOG="$1/boxes" PLAYER_KEY_SCRIPT="$2" PLAYER_PNG_FRAMES=120 \
    PLAYER_PNG_DIR="$1" PLAYER_CLOSE_AFTER_FRAMES="$3" timeout -s KILL "$run_limit" "$PLAYER" ${4:+"$4"}
    echo $? >"$1/status") &
}
# check DIR: it ran to the end and showed no box.
check() {
  [ "$(cat "$1/status")" = 0 ] || fail "$1: exit status $(cat "$1/status")"
  [ ! -s "$1/boxes" ] || fail "$1: boxes: $(cat "$1/boxes")"
}

# The option screen: down five times to the option item, decide; on the option screen decide on the
# colour scheme, one step up or down, decide, and leave; the options are written on leaving.
keys="20:+Down,22:-Down,24:+Down,26:-Down,28:+Down,30:-Down,32:+Down,34:-Down,36:+Down,38:-Down,44:+Z,46:-Z"
for choice in 1:Up 23:Down; do
  s=${choice%:*}
  cp -r "$work/demo" "$work/options-$s"
  start "$work/options-$s" "$keys,90:+Z,92:-Z,96:+${choice#*:},98:-${choice#*:},104:+Z,106:-Z,114:+X,116:-X" 200
done
wait
for s in 1 23; do
  check "$work/options-$s"
  got=$(od -An -tu4 -j8 -N4 "$work/options-$s/user_data/Option.dat" | tr -d ' ')
  [ "$got" = "$s" ] || fail "the option screen stored colour scheme $got, not $s"
done

# The three screens in each scheme, with the options the option screen wrote (none for scheme 0).
for s in 0 1 23; do
  for screen in stage title map; do
    cp -r "$work/demo" "$work/$s-$screen"
    [ "$s" = 0 ] || cp -r "$work/options-$s/user_data" "$work/$s-$screen/"
  done
  start "$work/$s-stage" "" 122 'data\stg4\demo.stg4_000'
  start "$work/$s-title" "" 122
  start "$work/$s-map" "30:+Z,34:-Z" 122
done
wait
for s in 0 1 23; do
  for screen in stage title map; do
    check "$work/$s-$screen"
    [ -f "$work/$s-$screen/frame_000120.png" ] || fail "$s-$screen: frame 120 not written"
  done
done

# The palette picture's colours, entry 16 r + c at column c of row 8 + r, as "index #RRGGBB" lines.
convert "$work/demo/bmp/plt/Palette.bmp" -crop 16x16+0+8 +repage txt:- |
  awk -F'[,: ]+' '/^[0-9]/ { for (i = 1; i <= NF; ++i) if ($i ~ /^#/) { print 16 * $2 + $1, $i; break } }' \
    >"$work/palette" || fail "palette picture"
[ "$(wc -l <"$work/palette")" = 256 ] || fail "palette picture: $(wc -l <"$work/palette") colours"

# differ SCHEME SCREEN: pixels of the scheme's frame that are not the scheme 0 frame's colour as the
# scheme replaces it (a colour that stands for entries the scheme replaces differently counts too).
differ() {
  paste -d' ' <(convert "$work/0-$2/frame_000120.png" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}') \
    <(convert "$work/$1-$2/frame_000120.png" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}') |
    awk -v s="$1" -v pal="$work/palette" '
      BEGIN {
        while ((getline line < pal) > 0) { split(line, f, " "); colour[f[1]] = f[2] }
        for (i = 0; i < 256; ++i) {
          j = i
          if (i >= 16 && i <= 207) j = s < 12 ? 16 + (i - 16 + 16 * s) % 192 : 16 * (s - 11) + i % 16
          c = colour[i]
          if (c in want && want[c] != colour[j]) want[c] = "ambiguous"
          else want[c] = colour[j]
        }
      }
      NF == 2 { ++all; if (!($1 in want) || want[$1] != $2) ++n }
      END { print (all == 640 * 480 ? n + 0 : "unreadable") }'
}
for s in 1 23; do
  for screen in stage title map; do
    n=$(differ "$s" "$screen")
    echo "scheme $s $screen: $n pixels not in the scheme's colours"
    [ "$n" = 0 ] || fail "scheme $s $screen: $n pixels differ from scheme 0 recoloured"
  done
done
# The schemes do change the picture: the stage shows colours of the twelve ramps.
cmp -s "$work/0-stage/frame_000120.png" "$work/1-stage/frame_000120.png" && fail "scheme 1 shows as scheme 0"
echo "ok"
