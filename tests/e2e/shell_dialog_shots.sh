#!/usr/bin/env bash
# The start-up, ranking-name and file dialogs shown under Xvfb with GTK, in Japanese and in English:
# each writes a picture of itself and closes.
set -euo pipefail
. "$(dirname "$0")/lib/on_error.sh"
build="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data/stg4"
touch "$dir/data/stg4/Stage1.stg4_819" "$dir/data/stg4/notes.txt"
# Without a window manager there is no title bar: the file chooser draws its title in a header bar
# of its own, so that its picture shows the title too.
mkdir -p "$dir/config/gtk-3.0"
printf '[Settings]\ngtk-dialogs-use-header=true\n' > "$dir/config/gtk-3.0/settings.ini"
cd "$dir"
# Each run has a time limit, a guard against a hang only, well below the script's own.
for lang in japanese english; do
  env -u PLAYER_HEADLESS -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$dir/config" \
    timeout -k 30 600 xvfb-run -a "$build/dialog_shots" "$dir/$lang-" "$lang" ||
    { echo "dialog_shots $lang ended with status $? (124: the time limit)"; exit 1; }
  for n in 0 1 2; do
    png="$dir/$lang-$n.png"
    [ -f "$png" ] || { echo "missing $png"; exit 1; }
    [ "$(od -An -tx1 -N8 "$png" | tr -d ' ')" = 89504e470d0a1a0a ] || { echo "not a PNG: $png"; exit 1; }
    [ "$(stat -c %s "$png")" -gt 2000 ] || { echo "picture too small: $png"; exit 1; }
  done
done
# The texts differ between the two languages (start-up, name and file dialogs).
! cmp -s "$dir/japanese-0.png" "$dir/english-0.png" || { echo "start-up dialog not translated"; exit 1; }
! cmp -s "$dir/japanese-1.png" "$dir/english-1.png" || { echo "name dialog not translated"; exit 1; }
! cmp -s "$dir/japanese-2.png" "$dir/english-2.png" || { echo "file dialog title not translated"; exit 1; }
echo "dialog pictures ok"
