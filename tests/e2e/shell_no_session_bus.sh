#!/bin/bash
# The player in a bare X session (ssh -X, su, a desktop without D-Bus): no session bus to reach.
# Libraries under it (SDL's video start, GTK's accessibility bridge, GLib) would start one with
# dbus-launch, looked up through PATH when /usr/bin/dbus-launch is missing, and PATH may name the
# current folder (an empty or "." entry): the game folder, whose own dbus-launch would run. On a
# desktop of its own (Xvfb with openbox), with a home of its own and PATH ".::/usr/bin:/bin", the
# player plays a stage and saves its replay through the real chooser (F1, then Return in the
# chooser), twice: with /usr/bin/dbus-launch there (one that records its run) and without it
# (hidden), each put in place in a mount namespace of the run's own. Each time no dbus-launch runs,
# neither the one planted in the game folder nor the system's, and the replay is saved.
# The mount namespace is root's, or else that of the root of a user namespace of the run's own (any
# user may make one where the kernel allows it); where neither can be made the test fails, having
# tested nothing.
set -u
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/desktop.sh"
namespace=(-m)
unshare "${namespace[@]}" true 2>/dev/null || namespace=(-Urm)
unshare "${namespace[@]}" true 2>/dev/null ||
  fail "no mount namespace can be made here (root, or user namespaces, are needed): nothing was tested"
demo_project "$work/game"
desktop_up
game=$work/game
home=$work/home
ran=$work/ran  # each dbus-launch that runs writes a line here
mkdir -p "$home" "$work/runtime" "$work/layer"
chmod 700 "$work/runtime"  # the user's runtime folder, with no session bus in it
printf '#!/bin/sh\necho "game folder: $0 $*" >>%q\nexit 1\n' "$ran" >"$game/dbus-launch"
printf '#!/bin/sh\necho "system: $0 $*" >>%q\nexit 1\n' "$ran" >"$work/system-dbus-launch"
chmod 755 "$game/dbus-launch" "$work/system-dbus-launch"

# own-usr-bin CASE COMMAND...: run in a mount namespace of its own, the command with /usr/bin
# holding the recording dbus-launch ("with") or none ("without"): an overlay on the real /usr/bin
# whose upper layer lives in memory. The machine's own /usr/bin is not touched. Status 98: the
# namespace could not be set up.
cat >"$work/own-usr-bin" <<'EOF'
case=$1
shift
mount -t tmpfs layer "$LAYER" && mkdir "$LAYER/upper" "$LAYER/work" || exit 98
if [ "$case" = with ]; then
  cp "$SYSTEM_DBUS_LAUNCH" "$LAYER/upper/dbus-launch" || exit 98
elif [ -e /usr/bin/dbus-launch ]; then
  mknod "$LAYER/upper/dbus-launch" c 0 0 || exit 98  # a whiteout: hides it
fi
mount -t overlay overlay -o "lowerdir=/usr/bin,upperdir=$LAYER/upper,workdir=$LAYER/work" /usr/bin || exit 98
exec "$@"
EOF
# Each case's /usr/bin as the player will find it.
for check in "with test -x" "without test ! -e"; do
  read -ra check <<<"$check"
  env LAYER="$work/layer" SYSTEM_DBUS_LAUNCH="$work/system-dbus-launch" unshare "${namespace[@]}" \
    bash "$work/own-usr-bin" "${check[@]}" /usr/bin/dbus-launch ||
    fail "${check[0]}: /usr/bin could not be set up in a mount namespace (unshare ${namespace[*]}): nothing was tested"
done
polled() { [ "$(wc -l 2>/dev/null <"$1" || echo 0)" -ge "$2" ]; }  # polled TRACE COUNT
saved() { compgen -G "$game/user_data/rpl4/*.rpl4_819" >/dev/null; }

for case in with without; do
  name=$case
  trace=$work/trace-$case
  rm -rf "$game/user_data/rpl4" "$ran" "$trace"
  desktop_player "$name" env LAYER="$work/layer" SYSTEM_DBUS_LAUNCH="$work/system-dbus-launch" \
    unshare "${namespace[@]}" bash "$work/own-usr-bin" "$case" env -u LAYER -u SYSTEM_DBUS_LAUNCH -u DBUS_SESSION_BUS_ADDRESS -u GSETTINGS_BACKEND -u NO_AT_BRIDGE \
    -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME HOME="$home" XDG_RUNTIME_DIR="$work/runtime" \
    PATH=".::/usr/bin:/bin" PLAYER_INPUT_TRACE="$trace" "$PLAYER" 'data\stg4\demo.stg4_000'
  main=$(desktop_window "デモゲーム") || fail "$case: no window for play (status $(desktop_status "$name")): $(cat "$work/$name.log")"
  # Two hundred polls in, play has recorded input (F1 is refused until it has).
  desktop_until 300 polled "$trace" 200 || fail "$case: the stage does not run: $(cat "$work/$name.log")"
  xdotool keydown F1
  chooser=$(desktop_window "リプレイファイルの保存") || fail "$case: no replay save dialog"
  xdotool keyup F1
  for _ in $(seq 12); do
    xdotool windowactivate --sync "$chooser" key Return 2>/dev/null
    desktop_until 10 saved && break
  done
  saved || fail "$case: no replay was saved: $(ls -la "$game/user_data/rpl4")"
  status=$(desktop_quit "$name" "$main")
  [ "$status" = 0 ] || fail "$case: status $status: $(cat "$work/$name.log")"
  [ ! -e "$ran" ] || fail "$case: dbus-launch ran: $(cat "$ran")"
  echo "ok: $case /usr/bin/dbus-launch"
done
echo "ok"
