#!/usr/bin/env bash
# The layering check passes on the sources as they are, and fails on each kind of fault planted in
# a copy of them: an include of a higher folder, an outside header, a C library file call, an
# allow-list line without a reason or matching nothing. An allowed line with its reason passes.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
check="$root/scripts/check-layers"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0

"$check" >"$work/out" 2>&1 || { echo "FAIL: the sources do not pass:"; cat "$work/out"; fail=1; }

# A fresh copy of src, an empty list, and the repository's CMakeLists (for the frame's files).
fresh() {
  rm -rf "$work/src"
  cp -r "$root/src" "$work/src"
  printf '# none\n' >"$work/allowed"
}
# expect OUTCOME WHAT [PATTERN]: runs the check on the copy; OUTCOME is pass or fail, and a failure
# must name PATTERN.
expect() {
  local outcome="$1" what="$2" pattern="${3:-}"
  if "$check" "$work/src" "$work/allowed" "$root/CMakeLists.txt" >"$work/out" 2>&1; then
    [ "$outcome" = pass ] || { echo "FAIL: not caught: $what"; cat "$work/out"; fail=1; }
  else
    if [ "$outcome" = pass ]; then
      echo "FAIL: refused: $what"; cat "$work/out"; fail=1
    elif [ -n "$pattern" ] && ! grep -qF -- "$pattern" "$work/out"; then
      echo "FAIL: $what: the report does not name \"$pattern\""; cat "$work/out"; fail=1
    fi
  fi
}
plant() { printf '%s\n' "$2" >>"$work/src/$1"; }

fresh; plant stage/draw_src.cpp '#include "play/play_scene.h"'
expect fail "a stage file including a play header" "stage/draw_src.cpp play/play_scene.h"
fresh; plant records/data_file.cpp '#include "frontend/title_scene.h"'
expect fail "records including the front end" "records/data_file.cpp frontend/title_scene.h"
fresh; plant draw/tint_effects.cpp '#include <png.h>'
expect fail "an outside header outside the platform" "draw/tint_effects.cpp <png.h>"
fresh; plant draw/tint_effects.cpp 'static void* Sneak() { return std::fopen("x", "rb"); }'
expect fail "a C library file call outside the platform" "draw/tint_effects.cpp io:fopen"
fresh; plant shell/log.cpp 'static const char* Home() { return ::getenv ("HOME"); }'
expect fail "the environment read outside the platform" "shell/log.cpp io:getenv"
fresh; plant stage/draw_src.cpp 'static int Drop(int* a) { return int(std::remove(a, a + 1, 0) - a); }'
plant stage/draw_src.cpp '// fopen("in a comment") and "rename(in a string)" say nothing'
expect pass "the algorithm std::remove and names in comments and strings"
fresh; plant play/hud.cpp '#include "stage/stage_host.h"'
plant platform/window.cpp '#include <SDL2/SDL.h>'
plant shell/app_init.cpp '#include "frontend/title_scene.h"'
expect pass "lower folders, the platform's outside headers and the frame's includes"

fresh; plant shell/log.cpp '#include "shell/main_window.h"'
expect fail "a service of the shell including the frame's header" "shell/log.cpp shell/main_window.h"
fresh; plant stage/draw_src.cpp '#include "stage/../play/play_scene.h"'
expect fail "an include that climbs out of its folder" "climbs:stage/../play/play_scene.h"
fresh; plant draw/tint_effects.cpp '#define SNEAK "play/play_scene.h"'
plant draw/tint_effects.cpp '#include SNEAK'
expect fail "an include through a macro" "macro:SNEAK"
fresh; printf '#pragma once\nstatic int Sneak() { return std::fclose(nullptr); }\n' >"$work/src/records/sneak.hpp"
expect fail "a header of another suffix" "records/sneak.hpp io:fclose"

# The list: a line with its reason is an exception, but only while the list is no longer than the
# script allows (none now).
fresh; plant draw/tint_effects.cpp '#include <png.h>'
printf 'draw/tint_effects.cpp <png.h> reads the table format the library defines\n' >>"$work/allowed"
expect fail "a list grown beyond its length" "the list only shrinks"
mkdir -p "$work/scripts"
sed 's/^most_allowed=0$/most_allowed=1/' "$check" >"$work/scripts/check-layers"
chmod +x "$work/scripts/check-layers"
check="$work/scripts/check-layers"
expect pass "an allowed exception with its reason"
printf 'draw/tint_effects.cpp <png.h>\n' >"$work/allowed"
expect fail "an allow-list line without a reason" "no reason given"
fresh; printf 'draw/tint_effects.cpp <zlib.h> nothing includes this any more\n' >>"$work/allowed"
expect fail "an allow-list line that matches nothing" "matches nothing any more"

[ "$fail" = 0 ] && echo "check-layers: every planted fault caught"
exit "$fail"
