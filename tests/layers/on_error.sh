#!/usr/bin/env bash
# The report of the end-to-end scripts' library when `set -e` ends a script: the failing command
# named as the script has it written (a whole pipeline, a command over several lines joined, no
# comment), the line or lines, the status, and the output only of a command that was nothing but an
# assignment from a command's output; one report, also when a subshell failed. Each case is a small
# script run by bash; its stderr must be the exact lines.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0

# expect WHAT STATUS REPORT LINE...: a script of those lines under `set -euo pipefail` with the
# library sourced (its first line is line 3), run from its folder as "bash planted.sh", ends with
# STATUS and writes exactly REPORT on stderr.
expect() {
  local what=$1 status=$2 report=$3 got
  shift 3
  printf '%s\n' 'set -euo pipefail' ". '$root/tests/e2e/lib/on_error.sh'" "$@" >"$work/planted.sh"
  got=$(cd "$work" && bash planted.sh 2>&1 >/dev/null)
  local ended=$?
  if [ "$ended" != "$status" ]; then
    echo "FAIL: $what: the script ended with status $ended, not $status; its stderr:"
    echo "$got"
    fail=1
  elif [ "$got" != "$report" ]; then
    printf 'FAIL: %s: the report is not\n%s\nbut\n%s\n' "$what" "$report" "$got"
    fail=1
  fi
}
expect "a pipeline" 3 "FAIL: planted.sh line 3: 'sh -c 'exit 3' | cat' ended with status 3" \
  "sh -c 'exit 3' | cat"
expect "a pipeline whose reader is on the next line" 3 \
  "FAIL: planted.sh lines 3-4: 'sh -c 'exit 3' | cat' ended with status 3" \
  "sh -c 'exit 3' |" '  cat'
expect "a pipeline with a comment between its commands" 3 \
  "FAIL: planted.sh lines 3-5: 'sh -c 'exit 3' | cat' ended with status 3" \
  "sh -c 'exit 3' |" '  # the reader' '  cat'
expect "a branch of a case" 3 "FAIL: planted.sh line 4: 'a) sh -c 'exit 3' | cat ;;' ended with status 3" \
  'case a in' "  a) sh -c 'exit 3' | cat ;;" 'esac'
expect "a command over lines that end in a backslash" 5 \
  "FAIL: planted.sh lines 3-5: 'sh -c 'exit 5' name arg' ended with status 5" \
  "sh -c 'exit 5' \\" '  name \' '  arg'
expect "a quoted program over several lines" 6 \
  "FAIL: planted.sh lines 3-5: 'awk ' BEGIN { exit 6 } ' /dev/null' ended with status 6" \
  "awk '" '  BEGIN { exit 6 }' "' /dev/null"
expect "a variable set for one command" 4 \
  "FAIL: planted.sh line 3: 'SDL_AUDIODRIVER=x sh -c 'exit 4'' ended with status 4" \
  "SDL_AUDIODRIVER=x sh -c 'exit 4'"
expect "a command's output taken into a variable, a parenthesis in it" 6 \
  "FAIL: planted.sh line 3: 'out=\$(echo \"(partial)\"; exit 6)' ended with status 6"$'\n'"its output: (partial)" \
  'out=$(echo "(partial)"; exit 6)'
expect "a command's output taken over two lines" 7 \
  "FAIL: planted.sh lines 3-4: 'out=\"\$(echo partial; exit 7)\"' ended with status 7"$'\n'"its output: partial" \
  'out="$(echo partial;' '  exit 7)"'
expect "a pipeline in a function" 8 "FAIL: planted.sh line 4: 'sh -c 'exit 8' | cat' ended with status 8" \
  'f() {' "  sh -c 'exit 8' | cat" '}' 'f'
expect "a script that has changed folder" 9 "FAIL: planted.sh line 4: 'sh -c 'exit 9' | cat' ended with status 9" \
  'cd /' "sh -c 'exit 9' | cat"
expect "a script replaced while it runs: bash's own name of the command" 3 \
  "FAIL: planted.sh line 4: 'cat' ended with status 3" \
  "printf '%s\\n' : : : 'echo other' >planted.new && mv planted.new planted.sh" "sh -c 'exit 3' | cat"
expect "a script that is gone: bash's own name of the command" 3 \
  "FAIL: planted.sh line 4: 'cat' ended with status 3" \
  'rm -- "$0"' "sh -c 'exit 3' | cat"
expect "a variable set from a command's output for a command with a substitution of its own" 4 \
  "FAIL: planted.sh line 3: 'X=\$(echo v) sh -c 'exit 4' \"\$(echo y)\"' ended with status 4" \
  "X=\$(echo v) sh -c 'exit 4' \"\$(echo y)\""
expect "a command's output taken from the lines below the assignment" 5 \
  "FAIL: planted.sh lines 3-5: 'out=\$( echo partial; sh -c 'exit 5' )' ended with status 5"$'\n'"its output: partial" \
  'out=$(' "  echo partial; sh -c 'exit 5'" ')'
expect "a comment ending in a pipe sign above the command" 3 "FAIL: planted.sh line 4: 'sh -c 'exit 3'' ended with status 3" \
  'true  # a |' "sh -c 'exit 3'"
expect "a comment ending in && above the command" 3 "FAIL: planted.sh line 4: 'sh -c 'exit 3'' ended with status 3" \
  'true  # a &&' "sh -c 'exit 3'"
expect "a number sign in a quoted text is no comment" 3 \
  "FAIL: planted.sh lines 3-4: 'echo \"a # b\" | sh -c 'exit 3'' ended with status 3" \
  'echo "a # b" |' "  sh -c 'exit 3'"
expect "a subshell over several lines: one report" 3 \
  "FAIL: planted.sh lines 3-7: '( true; sh -c 'exit 3'; true )' ended with status 3" \
  '(' '  true' "  sh -c 'exit 3'" '  true' ')'
expect "a function in a pipeline: one report" 1 "FAIL: planted.sh line 6: 'f | cat' ended with status 1" \
  'f() {' '  false' '}' 'f | cat'
expect "a failure the script looks at itself" 0 "" \
  'set +e' "sh -c 'exit 3' | cat" 'true'
# A line ending in a backslash goes on on the very next line only: a comment or a blank line there
# ends the command.
expect "a backslash before a comment line, above the command" 3 \
  "FAIL: planted.sh line 5: 'sh -c 'exit 3'' ended with status 3" \
  'true \' '  # the comment' "sh -c 'exit 3'"
expect "a backslash before a blank line, above the command" 3 \
  "FAIL: planted.sh line 5: 'sh -c 'exit 3'' ended with status 3" \
  'true \' '' "sh -c 'exit 3'"
expect "a command whose backslash is followed by a comment line" 5 \
  "FAIL: planted.sh line 3: 'sh -c 'exit 5'' ended with status 5" \
  "sh -c 'exit 5' \\" '  # the comment' 'echo next'
# `set -e` passes over a command that fails before the end of an && list; on the last line the list
# ends the script with its status all the same, and is named; the script's own EXIT trap runs after
# the report and sees that status. Elsewhere the script goes on, and an exit it asks for says
# nothing.
expect "an && list on the last line that fails before its end" 3 \
  "FAIL: planted.sh line 3: 'sh -c 'exit 3' && true' ended with status 3" \
  "sh -c 'exit 3' && true"
expect "an && list over the last two lines, and the script's own EXIT trap" 3 \
  "FAIL: planted.sh lines 4-5: 'sh -c 'exit 3' && true' ended with status 3"$'\n'"cleaned after 3" \
  "trap 'echo \"cleaned after \$?\" >&2' EXIT" "sh -c 'exit 3' &&" '  true'
# A function's own last command is what bash names then, which the line does not hold.
expect "an && list on the last line whose function fails before its end" 1 \
  "FAIL: planted.sh line 4: 'check && echo done' ended with status 1" \
  'check() { [ -f /nonexistent ]; }' 'check && echo done'
expect "an && list on the last line whose function, behind a variable, fails" 1 \
  "FAIL: planted.sh line 4: 'true && X=1 check && echo done' ended with status 1" \
  'check() { [ -f /nonexistent ]; }' 'true && X=1 check && echo done'
# A signal named alone resets its trap, as `-` does: the check at the end stays.
for reset in 'trap EXIT' 'trap -- 0'; do
  expect "an && list on the last line after \`$reset\`" 3 \
    "FAIL: planted.sh line 5: 'sh -c 'exit 3' && true' ended with status 3" \
    "trap 'echo \"cleaned after \$?\" >&2' EXIT" "$reset" "sh -c 'exit 3' && true"
done
expect "an && list that fails before the end of the script" 0 "" \
  "sh -c 'exit 3' && true" 'true'
expect "an exit the script asks for" 4 "cleaned after 4" \
  "trap 'echo \"cleaned after \$?\" >&2' EXIT" 'exit 4'
[ "$fail" = 0 ] && echo "ok"
exit "$fail"
