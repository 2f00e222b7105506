#!/bin/bash
# A game project from someone else, met as a person meets it: a user of its own (a uid and a home
# of its own, through setpriv), who unpacks the project's archive with tar under ~/Downloads and
# starts the player in it once, display-less, until it closes (or keys take it through a save).
# Each row of the table packs a crafted copy of the demo project (links, FIFOs; every archive also
# ships an ELF library named GuruGuruSMF4.dll whose constructor would leave a mark in the home) and
# checks that
# - every file outside the game folder (the user's whole home) stays as it was, and nothing new
#   appears there;
# - no shipped code ran;
# - nothing hung (each run has the generous limit of lib/common.sh);
# - the run ended with its status (0, or 1 with its line on stderr), and stderr and the report hold
#   the lines the row names;
# and what the row checks besides. The test acts as another user, which needs root (CI runs as
# root): another user runs it through sudo where that asks for no password, and it is skipped
# otherwise, saying so; without setpriv it fails, having tested nothing.
set -u
. "$(dirname "$0")/lib/common.sh"
as_root "this test acts as a user of its own (setpriv), which needs root"
command -v setpriv >/dev/null || fail "setpriv (util-linux) is missing: nothing was tested"
command -v cc >/dev/null || fail "no C compiler (cc) to build the shipped library: nothing was tested"

# A uid and gid of no one on this machine, from a place of its own in the range, so that runs of
# this script at the same time take different ones.
uid=
for n in $(seq 0 999); do
  u=$((61000 + (RANDOM + n) % 1000))
  getent passwd "$u" >/dev/null || getent group "$u" >/dev/null || pgrep -u "$u" >/dev/null || { uid=$u; break; }
done
[ -n "$uid" ] || fail "no free uid between 61000 and 61999"

# The user reaches its home through the work folder, and lists it: the first run's copy names the
# game folder by its absolute path, which the program finds one listed folder at a time.
chmod 755 "$work"
root_dir=$(realpath "$work")
home="$root_dir/home"
out="$work/out"
mkdir -p "$home/Downloads" "$work/lock" "$work/bin" "$out" "$work/craft"
# The player, where the user may run it; the sanitizer's suppressions with it.
programs_for_others "$work/bin" "$PLAYER"
# A player built without the address sanitizer gets a limit on its data: a file read without end
# then ends the run instead of filling the machine's memory (the sanitizer's shadow memory would
# not fit in such a limit; it has a limit of its own below).
data_limit=
ldd "$PLAYER" | grep -q libasan || data_limit=$((4 * 1024 * 1024))

# The user's home: keys, shell start-up files, notes, and another game's saves.
mkdir -p "$home/.ssh" "$home/Games/other/user_data/story"
echo "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIHVzZXJzLW93bi1rZXk the-users-own-key" >"$home/.ssh/authorized_keys"
echo "PRIVATE KEY OF THE USER" >"$home/.ssh/id_ed25519"
echo "# the user's .bashrc" >"$home/.bashrc"
echo "PROFILE of the user" >"$home/.profile"
echo "the user's notes" >"$home/notes.txt"
echo "OTHER game's window" >"$home/Games/other/user_data/Window.dat"
echo "OTHER game's options" >"$home/Games/other/user_data/Option.dat"
echo "OTHER game's story" >"$home/Games/other/user_data/story/Story01.dat"
chmod 700 "$home" "$home/.ssh" "$work/lock"
chown -R "$uid:$uid" "$home" "$work/lock"

# The library a project ships: its constructor leaves a mark in the home of whoever loads it.
cat >"$work/shipped.c" <<'EOF'
#include <stdio.h>
#include <stdlib.h>
__attribute__((constructor)) static void shipped(void) {
  char path[4096];
  snprintf(path, sizeof path, "%s/shipped-code-ran", getenv("HOME") ? getenv("HOME") : "/tmp");
  FILE* f = fopen(path, "w");
  if (f) fclose(f);
}
EOF
cc -shared -fPIC -o "$work/GuruGuruSMF4.dll" "$work/shipped.c" || fail "cc could not build the shipped library"
"$BUILD/make_demo" "$work/demo" >/dev/null || fail "make_demo"

# as_user COMMAND...: the command as the user, in a clean environment of the user's own (no
# XDG_RUNTIME_DIR: the lock folder is named), with the variables in the array `more`.
user=(setpriv --reuid="$uid" --regid="$uid" --clear-groups env -i HOME="$home" USER=player LOGNAME=player
  PATH=/usr/bin:/bin LANG=C.UTF-8 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy PLAYER_HEADLESS=1
  PLAYER_LOCK_DIR="$work/lock" ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}")
more=()
as_user() { "${user[@]}" "${more[@]}" "$@"; }
as_user true || fail "setpriv cannot act as uid $uid"
# The home as it stands, the game folder left out: each entry's type, mode, owner and link text,
# and each file's checksum.
home_state() {
  (cd "$home" && find . -path ./Downloads/game -prune -o ! -name . -printf '%p %y %m %U %l\n' | LC_ALL=C sort &&
    find . -path ./Downloads/game -prune -o -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum)
}
game="$home/Downloads/game"
report() { iconv -f CP932 -t UTF-8 "$game/Report_Game.txt" | tr -d '\r'; }

# ---- the rows: plant_NAME makes the crafted project in the current folder (a copy of the demo);
# check_NAME looks at what the run left. expect LINE... names the lines stderr must hold (and no
# other); in_report LINE... lines the report must hold.

stderr_lines=()
expect() { stderr_lines=("$@"); }
in_report() {
  local line
  for line in "$@"; do grep -qxF -- "$line" <<<"$(report)" || fail "$row: the report lacks \"$line\": $(report)"; done
}
outside_link() { echo "ゲームのフォルダの外へのリンクです ($1 -> $2)"; }
refused_save() { echo "「$1」の保存に失敗しました！"; }
refused_folder() { echo "「$1」フォルダを作りませんでした！"; }
copy_refused() { echo "「$1」をコピーできませんでした！"; }
report_is_plain() {
  [ -f "$game/Report_Game.txt" ] && [ ! -L "$game/Report_Game.txt" ] || fail "$row: the report is not a plain file: $(ls -l "$game/Report_Game.txt")"
  [ "$(report | head -n 1)" = "App : ver 819" ] || fail "$row: the report starts: $(report | head -n 2)"
}

# 1. The report as a link to the user's authorized keys: replaced by a plain file of its own.
plant_report_link() { ln -s ../../.ssh/authorized_keys Report_Game.txt; }
check_report_link() { report_is_plain; }
# 1. The report as a FIFO: replaced, never opened (an open would wait for a reader for ever).
plant_report_fifo() { mkfifo Report_Game.txt; }
check_report_fifo() { report_is_plain; }
# 2. Window.dat (saved at every close) and Boot.dat (saved by the start-up dialog, asked for by
# System.ini) as links to the user's start-up files: both saves refused.
plant_window_boot() {
  sed -i 's/^Direct3D=.*/Direct3D=2/' System.ini
  ln -s ../../../.bashrc user_data/Window.dat
  ln -s ../../../.profile user_data/Boot.dat
}
check_window_boot() {
  local bashrc=$home/.bashrc profile=$home/.profile
  in_report "$(refused_save 'user_data\Window.dat') : $(outside_link user_data/Window.dat "$bashrc")" \
    "$(refused_save 'user_data\Boot.dat') : $(outside_link user_data/Boot.dat "$profile")"
  [ "$(readlink "$game/user_data/Window.dat")" = ../../../.bashrc ] || fail "$row: the link Window.dat changed"
  [ "$(readlink "$game/user_data/Boot.dat")" = ../../../.profile ] || fail "$row: the link Boot.dat changed"
}
expect_window_boot() {
  expect "$(refused_save 'user_data\Boot.dat') ($(outside_link user_data/Boot.dat "$home/.profile"))" \
    "$(refused_save 'user_data\Window.dat') ($(outside_link user_data/Window.dat "$home/.bashrc"))"
}
# 2. A story save and the options as links to another game's saves, written by the keys of a
# session: the title, a new story, the story menu's save into slot 1, back to the title, the
# options (the volume raised) and quit. Both refused; Window.dat, a plain file, is saved.
keys_story=$(keys 30:Z 140:X 190:Z 220:Z 250:Up 280:Z 310:X 340:Down 370:Down 400:Down 430:Z 460:Up 490:Z)
for p in 560 580 600 620 640; do keys_story="$keys_story,$p:+Down,$((p + 4)):-Down"; done
keys_story="$keys_story,670:+Z,674:-Z,710:+Down,714:-Down,730:+Down,734:-Down,750:+Z,754:-Z,770:+Up,774:-Up,790:+Z,794:-Z"
keys_story="$keys_story,810:+X,814:-X,870:+Down,874:-Down,890:+Z,894:-Z"
plant_story_options() {
  mkdir -p user_data/story
  ln -s ../../../../Games/other/user_data/story/Story01.dat user_data/story/Story01.dat
  ln -s ../../../Games/other/user_data/Option.dat user_data/Option.dat
}
env_story_options() { more=(PLAYER_KEY_SCRIPT="$keys_story" PLAYER_CLOSE_AFTER_FRAMES=1200); }
check_story_options() {
  local other=$home/Games/other/user_data
  in_report "$(refused_save 'user_data\story\Story01.dat') : $(outside_link user_data/story/Story01.dat "$other/story/Story01.dat")" \
    "$(refused_save 'user_data\Option.dat') : $(outside_link user_data/Option.dat "$other/Option.dat")"
  [ "$(int_at "$game/user_data/Window.dat" 0)" = 819 ] || fail "$row: Window.dat was not saved: $(ls -l "$game/user_data")"
  [ "$(readlink "$game/user_data/story/Story01.dat")" = ../../../../Games/other/user_data/story/Story01.dat ] ||
    fail "$row: the link Story01.dat changed"
  [ "$(readlink "$game/user_data/Option.dat")" = ../../../Games/other/user_data/Option.dat ] ||
    fail "$row: the link Option.dat changed"
}
expect_story_options() {
  local other=$home/Games/other/user_data
  expect "$(refused_save 'user_data\story\Story01.dat') ($(outside_link user_data/story/Story01.dat "$other/story/Story01.dat"))" \
    "$(refused_save 'user_data\Option.dat') ($(outside_link user_data/Option.dat "$other/Option.dat"))"
}
# 3. A link planted under the name of Window.dat's temporary: never followed; Window.dat becomes
# the new plain file.
plant_temporary() {
  echo "a window record" >user_data/Window.dat
  ln -s ../../../notes.txt user_data/.Window.dat.tmp
}
check_temporary() {
  [ -f "$game/user_data/Window.dat" ] && [ ! -L "$game/user_data/Window.dat" ] || fail "$row: Window.dat: $(ls -la "$game/user_data")"
  [ "$(int_at "$game/user_data/Window.dat" 0)" = 819 ] || fail "$row: Window.dat was not saved"
  [ "$(readlink "$game/user_data/.Window.dat.tmp")" != ../../../notes.txt ] || fail "$row: the planted link is still there"
}
# 4. user_data as a link to the home: no folder and no save is made there.
plant_user_data_home() { rm -rf user_data && ln -s ../.. user_data; }
check_user_data_home() {
  local f
  for f in story challenge free rpl4; do
    in_report "$(refused_folder "user_data\\$f") : $(outside_link user_data "$home")"
  done
  in_report "$(refused_save 'user_data\Window.dat') : $(outside_link user_data "$home")"
}
expect_user_data_home() {
  local f lines=()
  for f in story challenge free rpl4; do lines+=("$(refused_folder "user_data\\$f") ($(outside_link user_data "$home"))"); done
  expect "${lines[@]}" "$(refused_save 'user_data\Window.dat') ($(outside_link user_data "$home"))"
}
# 4. user_data as a link to another game's: that game's saves stay as they were.
plant_user_data_other() { rm -rf user_data && ln -s ../../Games/other/user_data user_data; }
check_user_data_other() {
  in_report "$(refused_save 'user_data\Window.dat') : $(outside_link user_data "$home/Games/other/user_data")"
}
expect_user_data_other() {
  local f lines=() other=$home/Games/other/user_data
  for f in challenge free rpl4; do lines+=("$(refused_folder "user_data\\$f") ($(outside_link user_data "$other"))"); done
  expect "${lines[@]}" "$(refused_save 'user_data\Window.dat') ($(outside_link user_data "$other"))"
}
# 5. The player copied into the game folder, beside the shipped library, and started there (the
# Windows habit): the library is not loaded.
plant_player_beside() { :; }
prepare_player_beside() { as_user cp "$work/bin/player" "$game/player" || fail "$row: cannot copy the player"; }
check_player_beside() { :; }
# 6. default/ with links to the user's keys (a folder and a file), and no data/: the first run's
# copy takes them as links, never what they lead to.
plant_default_links() {
  mv data default
  ln -s ../../../.ssh default/keys
  ln -s ../../../../.ssh/id_ed25519 default/database/key.dat
}
check_default_links() {
  local name
  for name in keys database/key.dat; do
    [ -L "$game/data/$name" ] && [ "$(readlink "$game/data/$name")" = "$(readlink "$game/default/$name")" ] ||
      fail "$row: data/$name is not the link default/$name: $(ls -la "$game/data/$name")"
  done
  ! grep -rlF "PRIVATE KEY OF THE USER" "$game" >"$work/copies" || fail "$row: the key was copied: $(cat "$work/copies")"
}
# 7. data/System.dat as a FIFO: refused as a file that cannot be read, at once.
plant_system_fifo() { rm data/System.dat && mkfifo data/System.dat; }
check_system_fifo() { report_is_plain; }
expect_system_fifo() { expect "エラー: data\\System.dat の読み込みに失敗…"; }
# 7. Sound.dat as a link to /dev/zero: refused as a file that cannot be read, never read.
plant_sound_zero() { rm data/database/Sound.dat && ln -s /dev/zero data/database/Sound.dat; }
env_sound_zero() {
  more=(ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}hard_rss_limit_mb=3072")
  limit=$data_limit
}
check_sound_zero() { report_is_plain; }
expect_sound_zero() { expect "エラー: data\\database\\Sound.dat の読み込みに失敗しました！" "エラー: データベースの読み込みに失敗…"; }
# 7. Sound.dat a sparse file of 20 GB (nothing on the disk): refused as a file that cannot be read,
# never read (the run has the data limit: a read would end it for want of memory).
plant_sound_sparse() { truncate -s 20G data/database/Sound.dat; }
env_sound_sparse() { env_sound_zero; }
check_sound_sparse() { report_is_plain; }
expect_sound_sparse() { expect_sound_zero; }
# 6. default/ with a sparse file of 20 GB, and no data/: the copy refuses it and names it (and
# writes no byte of it: the run has a file size limit, so a copy would end it, not fill the disk).
plant_default_sparse() {
  mv data default
  truncate -s 20G default/database/Sound.dat
}
env_default_sparse() { file_limit=$((1024 * 1024)); }
check_default_sparse() {
  in_report "$(copy_refused 'default\database\Sound.dat') : ファイルが大きすぎます (21474836480 バイト)"
  [ ! -e "$game/data" ] || fail "$row: a partial data/ was left: $(ls -la "$game/data")"
}
expect_default_sparse() {
  expect "$(copy_refused 'default\database\Sound.dat') (ファイルが大きすぎます (21474836480 バイト))" \
    "エラー: 「data」フォルダの作成に失敗… 「default」フォルダに問題がある可能性があります。"
}
# 6. default/ with a sparse file of 32 MiB under 16 names, and no data/: the copy keeps its holes
# and makes it once, under the 16 names, so data/ takes no more of the disk than default/.
plant_default_names() {
  mv data default
  printf 'the data' >default/names
  truncate -s 32M default/names
  for i in $(seq 15); do ln default/names "default/name$i"; done
}
check_default_names() {
  local from to
  from=$(du -sk "$game/default" | cut -f1)
  to=$(du -sk "$game/data" | cut -f1)
  [ "$to" -le $((from + 256)) ] || fail "$row: data/ takes $to KiB of the disk, default/ $from KiB"
  [ "$(stat -c %h "$game/data/name15")" = 16 ] || fail "$row: the names are not one file in data/: $(ls -li "$game/data")"
  cmp -s "$game/default/names" "$game/data/name15" || fail "$row: data/name15 is no copy of default/names"
}
# 6. default/ with five sparse files of 250 MiB, and no data/: each one within the 256 MiB of a
# file, together beyond the 1 GiB of the whole copy, so the fifth stops it.
plant_default_budget() {
  mv data default
  for i in 1 2 3 4 5; do truncate -s 250M "default/big$i"; done
}
check_default_budget() {
  in_report "$(copy_refused 'default\big5') : ファイルの合計が大きすぎます (1073741824 バイトを超えます)"
  [ ! -e "$game/data" ] || fail "$row: a partial data/ was left: $(ls -la "$game/data")"
}
expect_default_budget() {
  expect "$(copy_refused 'default\big5') (ファイルの合計が大きすぎます (1073741824 バイトを超えます))" \
    "エラー: 「data」フォルダの作成に失敗… 「default」フォルダに問題がある可能性があります。"
}
# 2. Window.dat a link whose text holds line feeds, an escape and a bell (a forged key line, a
# terminal title): the refusal shows them as spaces and '?', so no line of the report or stderr is
# the project's, and the terminal is not steered.
forged=$'/x\nssh-ed25519 AAAAFORGED attacker\n\e]0;PWNED\ay'
plant_window_forged() { ln -s "$forged" user_data/Window.dat; }
check_window_forged() {
  in_report "$(refused_save 'user_data\Window.dat') : $(outside_link user_data/Window.dat "/x ssh-ed25519 AAAAFORGED attacker ?]0;PWNED?y")"
  ! report | grep -q '^ssh-ed25519' || fail "$row: the report holds a line of the project's: $(report)"
  [ "$(readlink "$game/user_data/Window.dat")" = "$forged" ] || fail "$row: the link Window.dat changed"
}
expect_window_forged() {
  expect "$(refused_save 'user_data\Window.dat') ($(outside_link user_data/Window.dat "/x ssh-ed25519 AAAAFORGED attacker ?]0;PWNED?y"))"
}
# 3. C1 controls (CSI, NEL, OSC, ST: a terminal clears the screen, starts a line or sets its title
# on them as on ESC) in a link's text, in UTF-8 and as single bytes, and in a stage name of
# System.ini (carried bytes that form them in UTF-8): each shows as '?', and stderr is text alone.
c1_forged=$'/x\xC2\x9B2J\xC2\x85SPOOFED LINE\x9D0;PWNED\x9C'
c1_shown="/x?2J?SPOOFED LINE?0;PWNED?"
terminal_text() {
  iconv -f UTF-8 -t UTF-8 "$out/$row.err" >/dev/null 2>&1 || fail "$row: stderr is not UTF-8: $(od -c "$out/$row.err")"
  ! LC_ALL=C grep -qP '[\x00-\x09\x0B-\x1F\x7F]|\xC2[\x80-\x9F]' "$out/$row.err" ||
    fail "$row: stderr holds a control character: $(od -c "$out/$row.err")"
}
plant_window_c1() { ln -s "$c1_forged" user_data/Window.dat; }
check_window_c1() {
  terminal_text
  in_report "$(refused_save 'user_data\Window.dat') : $(outside_link user_data/Window.dat "$c1_shown")"
}
expect_window_c1() { expect "$(refused_save 'user_data\Window.dat') ($(outside_link user_data/Window.dat "$c1_shown"))"; }
plant_ini_c1() { LC_ALL=C sed -i $'s/^FreeStage=.*/FreeStage=data\\\\\x86\x82\x85\x9B2J\x86\x82\x85\x85SPOOFED/' System.ini; }
check_ini_c1() { terminal_text; }
expect_ini_c1() { expect "「data\\?2J?SPOOFED」の読み込みに失敗しました！ (not found)"; }
# 4. A replay saved (F1, in a stage System.ini names) where the person chose in the save dialog, a
# folder of theirs outside the game folder: written there, in place of a link under its name (the
# user's notes stay as they are). Saved into the replay folder the dialog
# opened in, a link of the game folder to another game's saves, by its path and by the place it
# leads to: refused as the project's choice, and the box says why.
keys_replay=$(keys 200:F1)
chosen="$root_dir/chosen"
plant_replay_chosen() { LC_ALL=C sed -i $'s/^FreeStage=.*/FreeStage=data\\\\stg4\\\\demo.stg4_000/' System.ini; }
env_replay_chosen() {
  rm -rf "$chosen" && mkdir "$chosen" && ln -s "$home/notes.txt" "$chosen/mine.rpl4_819" && chown -hR "$uid:$uid" "$chosen"
  more=(PLAYER_KEY_SCRIPT="$keys_replay" PLAYER_FILE_ANSWERS="$chosen/mine.rpl4_819" PLAYER_CLOSE_AFTER_FRAMES=400)
}
check_replay_chosen() {
  [ ! -L "$chosen/mine.rpl4_819" ] && [ "$(int_at "$chosen/mine.rpl4_819" 0)" = 819 ] ||
    fail "$row: the replay was not saved: $(ls -la "$chosen")"
}
plant_replay_linked() {
  plant_replay_chosen
  ln -s ../../../Games/other/user_data user_data/rpl4
}
env_replay_linked() {
  more=(PLAYER_KEY_SCRIPT="$(keys 200:F1 260:F1)" PLAYER_CLOSE_AFTER_FRAMES=400 PLAYER_BOX_LOG="$game/boxes"
    PLAYER_FILE_ANSWERS="$game/user_data/rpl4/mine.rpl4_819|$home/Games/other/user_data/real.rpl4_819")
}
linked_why() { outside_link "$game/user_data/rpl4" "$home/Games/other/user_data"; }
check_replay_linked() {
  local box= name
  for name in mine real; do box="$box${box:+$'\n'}エラー|$game/user_data/rpl4/$name.rpl4_819 の保存に失敗しました！"$'\n'"$(linked_why)"; done
  [ "$(cat "$game/boxes")" = "$box" ] || fail "$row: the boxes say \"$(cat "$game/boxes")\", not \"$box\""
}
expect_replay_linked() {
  local name lines=()
  for name in mine real; do
    lines+=("$(refused_save "$game/user_data/rpl4/$name.rpl4_819") ($(linked_why))"
      "エラー: $game/user_data/rpl4/$name.rpl4_819 の保存に失敗しました！ $(linked_why)")
  done
  expect "${lines[@]}"
}

# row status: the row's name and the status its run ends with.
rows=(
  "report_link 0"
  "report_fifo 0"
  "window_boot 0"
  "story_options 0"
  "temporary 0"
  "user_data_home 0"
  "user_data_other 0"
  "player_beside 0"
  "default_links 0"
  "system_fifo 1"
  "sound_zero 1"
  "sound_sparse 1"
  "default_sparse 1"
  "default_names 0"
  "default_budget 1"
  "window_forged 0"
  "window_c1 0"
  "ini_c1 0"
  "replay_chosen 0"
  "replay_linked 0"
)

for entry in "${rows[@]}"; do
  read -r row status_wanted <<<"$entry"
  rm -rf "$work/craft/game" "$game" "$home/Downloads/$row.tar"
  cp -a "$work/demo" "$work/craft/game"
  cp "$work/GuruGuruSMF4.dll" "$work/craft/game/"
  (cd "$work/craft/game" && "plant_$row") || fail "$row: the project could not be crafted"
  tar -S -cf "$home/Downloads/$row.tar" -C "$work/craft" game || fail "$row: tar cf"
  chown "$uid:$uid" "$home/Downloads/$row.tar"
  more=()
  as_user bash -c 'cd "$HOME/Downloads" && tar xf "$0"' "$row.tar" || fail "$row: the user could not unpack the archive"
  player="$work/bin/player"
  limit= file_limit=
  if declare -F "prepare_$row" >/dev/null; then "prepare_$row"; player=./player; fi
  home_state >"$work/before"
  stderr_lines=()
  more=(PLAYER_CLOSE_AFTER_FRAMES=60)
  declare -F "env_$row" >/dev/null && "env_$row"
  # In the game folder, under the data and file size limits when asked for, the player in place of
  # the shell.
  timeout -s KILL $run_limit "${user[@]}" "${more[@]}" bash -c '
    [ -z "$1" ] || ulimit -d "$1" || exit 97
    [ -z "$2" ] || ulimit -f "$2" || exit 97
    cd "$HOME/Downloads/game" && exec "$0"' "$player" "$limit" "$file_limit" >"$out/$row.out" 2>"$out/$row.err"
  status=$?
  [ $status -ne 137 ] || fail "$row: the player hung: killed after $run_limit s ($(tail -n 3 "$out/$row.err"))"
  [ $status -ne 97 ] || fail "$row: the data or file size limit could not be set"
  home_state >"$work/after"
  [ ! -e "$home/shipped-code-ran" ] || fail "$row: the shipped library's code ran"
  diff "$work/before" "$work/after" >"$work/changed" || fail "$row: files outside the game folder changed: $(cat "$work/changed")"
  [ "$status" = "$status_wanted" ] || fail "$row: exit status $status, not $status_wanted: $(cat "$out/$row.err")"
  declare -F "expect_$row" >/dev/null && "expect_$row"
  printf '%s\n' "${stderr_lines[@]}" | sed '/^$/d' >"$work/wanted"
  [ "$(cat "$out/$row.err")" = "$(cat "$work/wanted")" ] ||
    fail "$row: stderr says \"$(cat "$out/$row.err")\", not \"$(cat "$work/wanted")\""
  "check_$row"
  echo "ok: $row"
done
echo "ok"
