#!/usr/bin/env bash
# The scripts check passes on the repository, and fails on a pipe into a reader that stops early in
# a script under pipefail, naming the line; the same pipe without pipefail, or a here-string under
# it, passes.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
check="$root/scripts/check-scripts"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0

"$check" >"$work/out" 2>&1 || { echo "FAIL: the repository's scripts do not pass:"; cat "$work/out"; fail=1; }

# expect OUTCOME WHAT SCRIPT...: the check on a tree whose one script holds those lines, with "PIPE"
# standing for the pipe sign (so that this file does not hold the fault it plants).
expect() {
  local outcome=$1 what=$2
  shift 2
  rm -rf "$work/tree"
  mkdir -p "$work/tree/tests/e2e"
  printf '%s\n' '#!/usr/bin/env bash' "$@" | sed 's/PIPE/|/g' >"$work/tree/tests/e2e/planted.sh"
  if "$check" "$work/tree" >"$work/out" 2>&1; then
    [ "$outcome" = pass ] || { echo "FAIL: not caught: $what"; fail=1; }
  elif [ "$outcome" = pass ]; then
    echo "FAIL: refused: $what"; cat "$work/out"; fail=1
  elif ! grep -qF 'tests/e2e/planted.sh:3:' "$work/out"; then
    echo "FAIL: $what: the line is not named"; cat "$work/out"; fail=1
  fi
}
expect fail "echo into grep -Eq under set -euo pipefail" 'set -euo pipefail' 'echo "$out" PIPE grep -Eq "^a$" || exit 1'
expect fail "a command into grep -qx under set -o pipefail" 'set -o pipefail' 'locale -a PIPE grep -qix ja_JP'
expect fail "a command into head" 'set -uo pipefail' 'seq 100000 PIPE head -1'
expect fail "grep -q after another option" 'set -o pipefail' 'seq 100000 PIPE grep -E -q "^1$"'
expect pass "the same pipe without pipefail" 'set -u' 'echo "$out" PIPE grep -Eq "^a$" || exit 1'
expect pass "a here-string under pipefail" 'set -euo pipefail' 'grep -Eq "^a$" <<<"$out" || exit 1'
expect pass "a reader that reads it all, and ||" 'set -euo pipefail' 'echo "$out" PIPE grep -c a || true'
[ "$fail" = 0 ] && echo "ok"
exit "$fail"
