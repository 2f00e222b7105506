#!/usr/bin/env bash
# The scripts check passes on the repository, and fails on a pipe into a reader that stops early in
# a script under pipefail, naming its line and no other, however the reader is named or started; the
# same pipe without pipefail, before it is set or after `set +o pipefail` (where that surely runs), a
# here-string under it, or the same text where the shell sees no pipe (a quoted string, a comment, a
# quoted here-document, a pattern) passes.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
check="$root/scripts/check-scripts"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0

"$check" >"$work/out" 2>&1 || { echo "FAIL: the repository's scripts do not pass:"; cat "$work/out"; fail=1; }

# plant FILE LINE...: a file of the tree to check, with "PIPE" standing for the pipe sign (so that
# this file does not hold the fault it plants).
plant() {
  local file=$work/tree/$1
  shift
  mkdir -p "$(dirname "$file")"
  printf '%s\n' "$@" | sed 's/PIPE/|/g' >"$file"
}
# judge OUTCOME WHAT: the check on the planted tree passes (OUTCOME pass), or fails naming the one
# line OUTCOME (FILE:LINE) and no other.
judge() {
  local outcome=$1 what=$2
  if "$check" "$work/tree" >"$work/out" 2>&1; then
    [ "$outcome" = pass ] || { echo "FAIL: not caught: $what"; fail=1; }
  elif [ "$outcome" = pass ]; then
    echo "FAIL: refused: $what"; cat "$work/out"; fail=1
  elif [ "$(cut -d: -f1,2 "$work/out")" != "$outcome" ]; then
    echo "FAIL: $what: not the line $outcome alone named:"; cat "$work/out"; fail=1
  fi
  rm -rf "$work/tree"
}
# expect OUTCOME WHAT LINE...: the check on a tree whose one script holds those lines after its
# first; OUTCOME is pass or the number of the line that must be named.
expect() {
  local outcome=$1 what=$2
  shift 2
  plant tests/e2e/planted.sh '#!/usr/bin/env bash' "$@"
  [ "$outcome" = pass ] || outcome=tests/e2e/planted.sh:$outcome
  judge "$outcome" "$what"
}
expect 3 "echo into grep -Eq under set -euo pipefail" 'set -euo pipefail' 'echo "$out" PIPE grep -Eq "^a$" || exit 1'
expect 3 "a command into grep -qx under set -o pipefail" 'set -o pipefail' 'locale -a PIPE grep -qix ja_JP'
expect 3 "a command into head" 'set -uo pipefail' 'seq 100000 PIPE head -1'
expect 3 "grep -q after another option" 'set -o pipefail' 'seq 100000 PIPE grep -E -q "^1$"'
expect 3 "grep -q after the pattern" 'set -o pipefail' 'seq 100000 PIPE grep "^1$" -q'
expect 3 "grep -m 1" 'set -o pipefail' 'seq 100000 PIPE grep -m 1 "^1$"'
expect 3 "grep --max-count=1 after a file of patterns" 'set -o pipefail' 'seq 100000 PIPE grep -f list --max-count=1'
expect 3 "a reader on the line after the pipe" 'set -o pipefail' 'echo "$out" PIPE' '  grep -q "^a$" || exit 1'
expect 3 "a reader after a comment and a blank line" 'set -o pipefail' 'echo "$out" PIPE  # the first' '' '  # only' '  head -1'
expect 3 "a reader after a backslash and a newline" 'set -o pipefail' 'echo "$out" PIPE \' '  grep -q "^a$"'
expect 3 "a pipe in a quoted command's output" 'set -o pipefail' 'x="$(seq 100000 PIPE grep -qx 1)"'
expect 3 "a pipe in a function" 'set -o pipefail' 'shown() { list PIPE grep -qx "$1"; }'
expect 9 "a pipe after here-documents" 'set -o pipefail' "cat <<'EOF'" 'seq 100000 PIPE head -1' 'EOF' \
  'cat <<-EOF' '	seq 100000 PIPE head -1' '	EOF' 'seq 100000 PIPE head -1'
expect 4 "a pipe in a branch of a case" 'set -o pipefail' 'case $x in' '  a) seq 100000 PIPE head -1 ;;' '  b PIPE head) ;;' 'esac'
expect 3 "a reader named by its path" 'set -o pipefail' 'seq 100000 PIPE /bin/grep -q 1'
expect 3 "head named by its path" 'set -o pipefail' 'seq 100000 PIPE /usr/bin/head -n 1'
expect 3 "a reader behind command" 'set -o pipefail' 'seq 100000 PIPE command -p grep -q 1'
expect 3 "a reader behind env, its options and variables" 'set -o pipefail' 'seq 100000 PIPE env -i -u head LC_ALL=C head -1'
expect 3 "a reader behind timeout and its options" 'set -o pipefail' 'seq 100000 PIPE timeout -s KILL --kill-after 5 600 grep -m 1 x'
expect 3 "a reader in a subshell" 'set -o pipefail' 'seq 100000 PIPE ( grep -q 1 )'
expect 4 "a pipe in a here-document's command substitution" 'set -o pipefail' 'cat <<EOF' '$(seq 100000 PIPE head -1)' 'EOF'
expect 4 "a pipe in a here-document's backquotes" 'set -o pipefail' 'cat <<-EOF' '	`seq 100000 PIPE grep -q 1` x' '	EOF'
expect 3 "a pipe in a function written before pipefail is set" 'f() {' '  seq 100000 PIPE head -1' '}' 'set -o pipefail' 'f'
expect 2 "a pipe in a function named by its keyword" 'function f { seq 100000 PIPE head -1; }' 'set -o pipefail' 'f'
expect 3 "a pipe in a loop that sets pipefail" 'for i in 1 2; do' '  seq 100000 PIPE head -1' '  set -o pipefail' 'done'
expect 6 "a pipe after pipefail is set again" 'set -o pipefail' 'set +o pipefail' 'seq 100000 PIPE head -1' \
  'set -o pipefail' 'seq 100000 PIPE head -1'
expect 4 "a pipe after a set +o pipefail that may not run: in an if" 'set -o pipefail' \
  'if [ -n "$x" ]; then set +o pipefail; fi' 'seq 100000 PIPE head -1'
expect 5 "a pipe after a set +o pipefail that may not run: after &&" 'set -o pipefail' '[ -n "$x" ] &&' \
  '  set +o pipefail' 'seq 100000 PIPE head -1'
expect 4 "a pipe after a set +o pipefail in a subshell that has ended" 'set -o pipefail' '( set +o pipefail )' \
  'seq 100000 PIPE head -1'
# A `set` that a pipe reads, that writes into one, or that runs in the background, runs in a subshell.
expect 4 "a pipe after a set +o pipefail that reads a pipe" 'set -o pipefail' 'true PIPE set +o pipefail' \
  'seq 100000 PIPE head -1'
expect 5 "a pipe after a set +o pipefail that reads a pipe on the next line" 'set -o pipefail' 'true PIPE' \
  '  set +o pipefail' 'seq 100000 PIPE head -1'
expect 4 "a pipe after a set +o pipefail that writes into a pipe" 'set -o pipefail' 'set +o pipefail PIPE cat' \
  'seq 100000 PIPE head -1'
expect 4 "a pipe after a set +o pipefail in the background" 'set -o pipefail' 'set +o pipefail &' \
  'seq 100000 PIPE head -1'
expect 4 "a pipe after a set +o pipefail in the background, with a command after it" 'set -o pipefail' \
  'set +o pipefail & wait' 'seq 100000 PIPE head -1'
expect pass "a pipe after a set +o pipefail between commands on one line" 'set -o pipefail' \
  'seq 100000 PIPE grep -c 1; set +o pipefail; seq 100000 PIPE head -1'
expect 6 "a pipe after a set +o pipefail, in a file that sets pipefail in a function" 'set -o pipefail' \
  'strict() { set -o pipefail; }' 'set +o pipefail' 'strict' 'seq 100000 PIPE head -1'
expect pass "pipes after set +o pipefail" 'set -euo pipefail' 'set +o pipefail' 'seq 100000 PIPE head -1' \
  'x=$(seq 100000 PIPE grep -q 1)' 'for i in 1 2; do seq 100000 PIPE head -1; done' 'set -o pipefail || true' \
  'set +euo pipefail' 'seq 100000 PIPE head -1'
expect pass "a reader's name as an option's word" 'set -o pipefail' 'seq 100000 PIPE env -u head cat' \
  'seq 100000 PIPE timeout -s head 5 cat' 'seq 100000 PIPE command -v head' 'seq 100000 PIPE command -pv head'
expect pass "a pipe before pipefail is set" 'seq 100000 PIPE head -1' 'if true; then seq 100000 PIPE grep -q 1; fi' \
  'x=$(seq 100000 PIPE head -1)' 'for i in 1 2; do seq 100000 PIPE head -1; done' 'set -o pipefail'
expect pass "the text of a quoted here-document" 'set -o pipefail' "cat <<'EOF'" '$(seq 100000 PIPE head -1)' 'EOF'
expect pass "the same pipe without pipefail" 'set -u' 'echo "$out" PIPE grep -Eq "^a$" || exit 1'
expect pass "pipefail named by another command" 'echo "set -o pipefail"' 'echo set -o pipefail' 'seq 100000 PIPE head -1'
expect pass "a here-string under pipefail" 'set -euo pipefail' 'grep -Eq "^a$" <<<"$out" || exit 1'
expect pass "a reader that reads it all, and ||" 'set -euo pipefail' 'echo "$out" PIPE grep -c a || true'
expect pass "-q as grep's pattern" 'set -o pipefail' 'seq 100000 PIPE grep -e -q'
expect pass "-q as the word of a long option" 'set -o pipefail' 'seq 100000 PIPE grep --regexp -q'
expect pass "the text in a double-quoted string" 'set -o pipefail' 'echo "usage: dump PIPE grep -q NAME"'
expect pass "the text in a single-quoted string" 'set -o pipefail' "echo 'usage: dump PIPE grep -q NAME'"
expect pass "the text in a quoted string over two lines" 'set -o pipefail' 'echo "usage:' '  dump PIPE grep -q NAME"'
expect pass "the text in a comment" 'set -o pipefail' '# seq 100000 PIPE grep -q 1' 'true  # seq 100000 PIPE head -1'
expect pass "the text in a here-document" 'set -o pipefail' 'cat <<-EOF' '	seq 100000 PIPE head -1' '	EOF'
expect pass "a pattern of a case" 'set -o pipefail' 'case $x in a PIPE head PIPE b) ;; esac'
expect pass "a pattern of [[ =~ ]]" 'set -o pipefail' '[[ $x =~ a PIPE head ]]'
expect pass "an arithmetic or" 'set -o pipefail' 'echo $(( 1 PIPE head ))'

# A file that a script under pipefail sources runs under it too; sourced by one without, not.
plant tests/e2e/lib/helpers.sh '# helpers' 'shown() { list PIPE grep -qx "$1"; }'
plant tests/e2e/planted.sh '#!/usr/bin/env bash' 'set -euo pipefail' '. "$(dirname "$0")/lib/helpers.sh"'
judge tests/e2e/lib/helpers.sh:2 "a pipe in a file sourced under pipefail"
plant tests/e2e/lib/helpers.sh '# helpers' 'shown() { list PIPE grep -qx "$1"; }'
plant tests/e2e/planted.sh '#!/usr/bin/env bash' 'set -eu' '. "$(dirname "$0")/lib/helpers.sh"'
judge pass "a pipe in a file sourced without pipefail"
# A library that sets pipefail puts the script that sources it under it from there on, by any path.
plant tests/e2e/strict.sh '# strict' 'set -euo pipefail'
plant tests/e2e/planted.sh '#!/usr/bin/env bash' 'seq 100000 PIPE head -1' '. ./strict.sh' 'seq 100000 PIPE grep -q 1'
judge tests/e2e/planted.sh:4 "a pipe after sourcing a library that sets pipefail"
plant tests/e2e/strict.sh '# strict' '. lib/pipefail.sh'
plant tests/e2e/lib/pipefail.sh '# pipefail' 'set -o pipefail'
plant tests/e2e/planted.sh '#!/usr/bin/env bash' 'seq 100000 PIPE head -1' '. ./strict.sh' 'seq 100000 PIPE grep -q 1'
judge tests/e2e/planted.sh:4 "a pipe after sourcing a library that sources one that sets pipefail"
plant tests/e2e/strict.sh '# strict' 'set -euo pipefail'
plant tests/e2e/planted.sh '#!/usr/bin/env bash' 'set -o pipefail' 'set +o pipefail' '. ./strict.sh' 'seq 100000 PIPE grep -q 1'
judge tests/e2e/planted.sh:5 "a pipe after set +o pipefail and then a library that sets it again"
plant tests/e2e/lib/helpers.sh '# helpers' 'shown() { list PIPE grep -qx "$1"; }'
plant tests/e2e/planted.sh '#!/usr/bin/env bash' 'set -euo pipefail' '. ./lib/helpers.sh'
judge tests/e2e/lib/helpers.sh:2 "a pipe in a file sourced by ./ under pipefail"
# Shell scripts are known by their first line too; other programs are not read.
plant tests/e2e/planted '#!/bin/sh' 'set -o pipefail' 'seq 100000 PIPE head -1'
judge tests/e2e/planted:3 "a shell script without .sh in tests"
plant tools/planted '#!/usr/bin/env -S bash -e' 'set -o pipefail' 'seq 100000 PIPE head -1'
judge tools/planted:3 "a shell script without .sh in tools"
plant tools/planted.py '#!/usr/bin/env python3' '# set -o pipefail' 'print("seq 100000" if 1 PIPE 0 else 1) # PIPE head -1'
plant tests/data/planted '#!/usr/bin/env python3' 'set -o pipefail' 'seq 100000 PIPE head -1'
judge pass "another program's script"
[ "$fail" = 0 ] && echo "ok"
exit "$fail"
