#!/bin/bash
# The ranking-name dialog's name field shows a name of three characters whole: Latin capitals, the
# widest of them, and three full-width characters. On a desktop of its own (Xvfb and openbox) the
# real dialog is shown for each name, once opened with it and once with it typed; for each, the
# field's text area must be at least as wide as the name laid out in the field's own font, the
# field must not have scrolled the name (a field too narrow shows "NEW" as "EW" with the caret), and
# OK must store the name as typed. Each dialog leaves its picture, taken as it opens, in
# BUILD/e2e-pictures/name_field_N.png: the even ones show the names.
set -u
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/desktop.sh"
[ -x "$BUILD/name_field_view" ] || fail "$BUILD/name_field_view is missing (build it)"
desktop_up
pictures="$BUILD/e2e-pictures"
mkdir -p "$pictures"
rm -f "$pictures"/name_field_*.png
names=(NEW WWW ＷＷＷ 漢字名 MMM)
out=$(env -u PLAYER_HEADLESS -u SDL_VIDEODRIVER PLAYER_DIALOG_SHOT="$pictures/name_field_" "$BUILD/name_field_view" "${names[@]}" 2>&1)
status=$?
echo "$out"
[ "$status" = 0 ] || fail "name_field_view ended with status $status"
[ "$(echo "$out" | grep -c '^\(opened\|typed\) ')" = $((2 * ${#names[@]})) ] || fail "not every dialog was shown"
while read -r how name area width scrolled stored; do
  [ "$width" -gt 0 ] || fail "$how $name: the name was not laid out (width $width)"
  [ "$area" -ge "$width" ] || fail "$how $name: the field's text area is $area pixels, the name needs $width"
  [ "$scrolled" = 0 ] || fail "$how $name: the field scrolled the name by $scrolled pixels"
  [ "$stored" = "$name" ] || fail "$how $name: OK stored \"$stored\""
done < <(echo "$out" | grep '^\(opened\|typed\) ')
for n in $(seq 0 $((2 * ${#names[@]} - 1))); do
  [ -s "$pictures/name_field_$n.png" ] || fail "no picture of dialog $n"
done
echo "name field ok"
