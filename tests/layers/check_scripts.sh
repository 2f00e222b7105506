#!/usr/bin/env bash
# The scripts check passes on the repository, and fails on a pipe into a reader that stops early in
# a script under pipefail, naming its line and no other; the same pipe without pipefail, a
# here-string under it, or the same text where the shell sees no pipe (a quoted string, a comment,
# a here-document, a pattern) passes.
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
[ "$fail" = 0 ] && echo "ok"
exit "$fail"
