#!/bin/bash
# A file dialog on a desktop without a session bus (Xvfb with openbox, no D-Bus): GTK's settings
# store, dconf, cannot be reached there and would fill stderr with warnings at every dialog. With
# no store named by the environment the player's stderr stays free of them. A store the
# environment does name is left as it is, so its faults still show: named dconf, the warnings come
# (which also shows that this test sees them).
# The title's "フリー" opens the stage chooser; it writes a picture of itself and cancels, the title
# stays, and the frame limit ends the program.
set -u
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/desktop.sh"
demo_project "$work/game"
desktop_up
mkdir -p "$work/runtime"  # the user's runtime folder, with no session bus in it

# The case, whether dconf's warnings are expected, and what the environment names. Named, dconf is
# given a session bus that is not there (rather than none, which GLib might start one for).
while read -r case warned names; do
  rm -f "$work/shot-"*.png
  name=dialog-$case
  # Polls: the title fades in over 10 frames; "フリー" is the fourth row.
  desktop_player "$name" env -u GSETTINGS_BACKEND -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$work/runtime" $names \
    PLAYER_DIALOG_SHOT="$work/shot-" PLAYER_CLOSE_AFTER_FRAMES=300 \
    PLAYER_KEY_SCRIPT="$(keys 20:Down 30:Down 40:Down 60:Z)" "$PLAYER"
  status=$(desktop_status "$name")
  [ "$status" = 0 ] || fail "$name: status $status: $(tail -20 "$work/$name.log")"
  ls "$work/shot-"*.png >/dev/null 2>&1 || fail "$name: no file dialog was shown: $(tail -20 "$work/$name.log")"
  if [ "$warned" = yes ]; then
    grep -q dconf "$work/$name.log" || fail "$name: dconf named, and no warning of it: $(cat "$work/$name.log")"
  else
    ! grep -q dconf "$work/$name.log" || fail "$name: dconf warnings: $(grep dconf "$work/$name.log" | head -5)"
  fi
done <<EOF
unnamed no
dconf yes GSETTINGS_BACKEND=dconf DBUS_SESSION_BUS_ADDRESS=unix:path=$work/runtime/none
EOF
echo "ok"
