# Sourced by every end-to-end script. A script under `set -e` ends at the first command that fails,
# and without a word of its own: this says which command it was, where, with what status and, when
# the command's output was being taken into a variable, that output, so that an end that happened
# once on a busy machine can be understood from the log alone.
set -E  # in functions too
trap 'on_error_report $? "$BASH_COMMAND" "${BASH_SOURCE[0]:-$0}" "$LINENO"' ERR
on_error_report() {
  local status=$1 command=$2 var
  # Where a failing command does not end the script, the script looks at its status itself.
  case $- in *e*) ;; *) return 0 ;; esac
  echo "FAIL: $(basename "$3") line $4: '$command' ended with status $status" >&2
  if [[ $command =~ ^(local[[:space:]]+)?([A-Za-z_][A-Za-z0-9_]*)= ]]; then
    var=${BASH_REMATCH[2]}
    echo "its output: ${!var:-(none)}" >&2
  fi
}
