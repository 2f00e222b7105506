# Sourced by every end-to-end script. A script under `set -e` ends at the first command that fails,
# and without a word of its own: this says which command it was, where, with what status and, when
# the command's output was being taken into a variable (`var=$(…)`), that output, so that an end
# that happened once on a busy machine can be understood from the log alone.
#
# The command is named as the script has it written: bash itself gives only the last simple command
# of a failing pipeline ("cat" for `ls /no-such-folder | cat`), so the report reads the whole
# command from the script's own lines, a command written over several lines (a line that ends in
# `\`, `|`, `&&` or `||`, or a `$(…)` still open) joined into one.
#
# Only the shell the script runs in reports. A subshell that fails (a `( … )`, or a function in a
# pipeline) ends itself, and then the command that started it fails in the script's shell, which
# names that command: one report, not one from each.
#
# `set -e` passes over a command that fails before the last one of an `&&` or `||` list; on the
# script's last line such a list still ends the script, with its status: the end says which command
# that was, as a script that runs off its end with a failure has nothing else to say.
set -E  # in functions too
# The folder the script started in: a script named by a relative path finds its lines from there
# even after it has changed folder.
on_error_start_dir=$PWD
on_error_reported=""
trap 'on_error_report $? "$BASH_COMMAND" "${BASH_SOURCE[0]:-$0}" "$LINENO"' ERR
on_error_report() {
  local status=$1 command=$2 file=$3 line=$4
  # Where a failing command does not end the script, the script looks at its status itself.
  case $- in *e*) ;; *) return 0 ;; esac
  # A subshell leaves the report to the script's own shell.
  [ "$BASHPID" = "$$" ] || return 0
  on_error_say "$status" "$command" "$file" "line $line" "$line"
}
# on_error_say STATUS COMMAND FILE WHERE LINE: the report of COMMAND (as bash names it) that ended
# with STATUS on LINE of FILE (WHERE when the file's lines do not name it).
on_error_say() {
  local status=$1 command=$2 file=$3 where=$4 line=$5 named
  on_error_reported=1
  # The written command stands in for bash's own text only when it holds the command bash names
  # (its first word; of an assignment, the name and its sign, as bash writes the `$(…)` after it in
  # its own way), so that lines read from the wrong file never name it.
  named=${command%%[[:space:]]*}
  named=${named%%\$\(*}
  if on_error_written "$file" "$line" && [[ $on_error_text == *"$named"* ]]; then
    where="line $on_error_first"
    [ "$on_error_first" = "$on_error_last" ] || where="lines $on_error_first-$on_error_last"
    command=$on_error_text
  fi
  echo "FAIL: $(basename "$file") $where: '$command' ended with status $status" >&2
  if on_error_assignment "$2"; then
    echo "its output: ${!on_error_var:-(none)}" >&2
  fi
}
# on_error_at_exit STATUS COMMAND: at the end of the script, whose status is STATUS and whose last
# command run was COMMAND (as bash names it). A failure that no report named yet, other than an
# `exit` the script asked for, is the script's last command: it is named, when it is that command.
on_error_at_exit() {
  local status=$1 command=$2 file=$0 last named
  local -a lines
  on_error_exit_status=$status
  [ "$status" != 0 ] && [ -z "$on_error_reported" ] || return 0
  case $- in *e*) ;; *) return 0 ;; esac
  [ "$BASHPID" = "$$" ] || return 0
  [[ $command != exit && $command != exit[[:space:]]* ]] || return 0
  [[ $file == /* ]] || file=$on_error_start_dir/$file
  [ -f "$file" ] && [ -r "$file" ] && mapfile -t lines <"$file" || return 0
  last=${#lines[@]}
  while [ "$last" -gt 0 ] && on_error_blank "${lines[last - 1]}"; do last=$((last - 1)); done
  named=${command%%[[:space:]]*}
  [ "$last" -gt 0 ] && on_error_written "$file" "$last" || return 0
  # A function of the line that failed leaves in `$BASH_COMMAND` the last command of its own body,
  # which the line does not hold: a function the line calls names it then.
  if [[ $on_error_text != *"$named"* ]]; then
    on_error_function "$on_error_text" || return 0
    command=$on_error_called
  fi
  on_error_say "$status" "$command" "$file" "line $last" "$last"
}
# on_error_function TEXT: whether a command of TEXT (the first word of each of its pipelines and
# lists, past any variables set for it) is a function of the script; its name in on_error_called.
on_error_function() {
  local rest=$1 part word sign='[;&|(){}!]' other='[!;&|(){}!]'
  local -a words
  while [ -n "$rest" ]; do
    part=${rest%%$sign*}
    rest=${rest:${#part}}
    rest=${rest#"${rest%%$other*}"}
    read -r -a words <<<"$part" || true
    for word in "${words[@]}"; do
      [[ $word =~ ^[A-Za-z_][A-Za-z0-9_]*= ]] && continue
      if declare -F -- "$word" >/dev/null; then
        on_error_called=$word
        return 0
      fi
      break
    done
  done
  return 1
}
# The status the script ends with, again, for the EXIT trap of the script after the check above.
on_error_exit_status=0
on_error_ended() { return "$on_error_exit_status"; }
# A script (or a library it sources) sets an EXIT trap of its own, to remove its work folder: the
# check at the end runs before it, and it sees the script's status in `$?` as ever. (The `&& :`
# keeps that status from ending the trap under `set -e`.)
trap() {
  local action signal at_exit=""
  local -a others=()
  [ "${1:-}" != -- ] || shift
  # A signal named alone is reset, as by `-`: the check at the end stays.
  if [ "$#" = 1 ] && [[ -n $1 && $1 != -* ]]; then set -- - "$1"; fi
  if [ "$#" -lt 2 ] || [[ $1 == -[lp]* ]]; then
    builtin trap "$@"
    return
  fi
  action=$1
  shift
  for signal in "$@"; do
    case $signal in
      EXIT | 0 | SIGEXIT) at_exit=1 ;;
      *) others+=("$signal") ;;
    esac
  done
  [ "${#others[@]}" = 0 ] || builtin trap -- "$action" "${others[@]}" || return
  [ -n "$at_exit" ] || return 0
  [ "$action" != - ] || action=""
  builtin trap -- "on_error_at_exit \$? \"\$BASH_COMMAND\"${action:+; on_error_ended && :; $action}" EXIT
}
# An EXIT trap set before this file was sourced is kept, after the check.
on_error_kept=$(builtin trap -p EXIT)
if [ -z "$on_error_kept" ]; then
  trap - EXIT
elif [[ $on_error_kept != *"on_error_at_exit"* ]]; then
  eval "$on_error_kept"
fi
# on_error_assignment COMMAND: whether COMMAND (as bash gives it) is nothing but an assignment from
# a command's output (`var=$(…)`, `var="$(…)"`), whose variable then holds that output; its name
# in on_error_var. With a command after it (`SDL_AUDIODRIVER=x command`, `X=$(…) command`) the
# variable is only set for that command. The `$(…)` ends at the first `)` up to which the text
# is whole to bash's own parser.
on_error_assignment() {
  local command=$1 i head rest
  [[ $command =~ ^(local[[:space:]]+)?([A-Za-z_][A-Za-z0-9_]*)=\"?\$\( ]] || return 1
  on_error_var=${BASH_REMATCH[2]}
  for ((i = ${#BASH_REMATCH[0]}; i < ${#command}; i++)); do
    [ "${command:i:1}" = ")" ] || continue
    head=${command:0:i + 1} rest=${command:i + 1}
    if [[ $rest == '"'* ]]; then head+='"' rest=${rest:1}; fi
    # (A bare `return` in a trap would give the status of the failed command.)
    on_error_complete "$head" || continue
    [[ $rest =~ ^[[:space:]]*$ ]] && return 0
    return 1
  done
  return 1
}
# on_error_written FILE LINE: the command of FILE that bash reports on LINE, as written, in
# on_error_text (its lines joined into one as bash would read it, comments and a line's closing
# backslash left out), its first and last lines in on_error_first and on_error_last. Fails when
# the file cannot be read.
on_error_written() {
  local path=$1 n first=$2 last=$2 more up start end i joint
  local -a lines
  [[ $path == /* ]] || path=$on_error_start_dir/$path
  [ -f "$path" ] && [ -r "$path" ] || return 1
  mapfile -t lines <"$path" || return 1
  n=${#lines[@]}
  [[ $first =~ ^[0-9]+$ ]] && [ "$first" -ge 1 ] && [ "$first" -le "$n" ] || return 1
  # A line ending in `|`, `&&` or `||` is one command with the next that holds code (blank lines
  # and comments between them left out); one ending in a backslash with the line right after it,
  # where a blank line or a comment ends the command. Bash names the line a command ends on, or the
  # one its last part starts on: look up and down from it.
  while :; do
    i=$((first - 1))
    while [ "$i" -gt 1 ] && on_error_blank "${lines[i - 1]}"; do i=$((i - 1)); done
    [ "$i" -ge 1 ] && on_error_continues "${lines[i - 1]}" || break
    [ -z "$on_error_backslash" ] || [ "$i" = $((first - 1)) ] || break
    first=$i
  done
  while [ "$last" -lt "$n" ] && on_error_continues "${lines[last - 1]}"; do
    if [ -n "$on_error_backslash" ]; then
      ! on_error_blank "${lines[last]}" || break
      last=$((last + 1))
      continue
    fi
    last=$((last + 1))
    while [ "$last" -lt "$n" ] && on_error_blank "${lines[last - 1]}"; do last=$((last + 1)); done
  done
  # A command that these lines do not complete (a `$(…)`, a `( … )` or a quoted text over several
  # lines, such as an awk program) goes on above or below them: bash's own parser finds the fewest
  # lines around them that do, within a few. Lines that nothing near completes are named as they
  # are.
  if ! on_error_complete "${lines[@]:first - 1:last - first + 1}"; then
    for ((more = 1; more <= 20; more++)); do
      for ((up = more; up >= 0; up--)); do
        start=$((first - up)) end=$((last + more - up))
        [ "$start" -ge 1 ] && [ "$end" -le "$n" ] || continue
        on_error_complete "${lines[@]:start - 1:end - start + 1}" || continue
        first=$start last=$end
        break 2
      done
    done
  fi
  # A line's piece is joined to the one before by a space where the command goes on (after a
  # continuation or an opening word or sign, inside a quoted text, before a closing parenthesis),
  # else by "; " as the line's end divides two commands.
  local continued='(^|[^\])(\\\\)*\\$' opening='([|&;({]|(^|[[:space:]])(then|do|else|in))$'
  on_error_text="" on_error_quote="" joint=""
  for ((i = first; i <= last; i++)); do
    [ -z "$on_error_quote" ] || joint=" "
    on_error_code "${lines[i - 1]}"
    [ -n "$on_error_piece" ] || continue
    [[ $on_error_piece != ')'* ]] || joint=" "
    on_error_text+=${on_error_text:+$joint}$on_error_piece
    joint="; "
    if [[ $on_error_text =~ $continued ]]; then
      on_error_text=${on_error_text%\\}
      on_error_text=${on_error_text%"${on_error_text##*[![:space:]]}"}
      joint=" "
    elif [[ $on_error_text =~ $opening ]]; then
      joint=" "
    fi
  done
  on_error_first=$first
  on_error_last=$last
}
# on_error_code LINE: the code of LINE in on_error_piece, its comment and the white space at its
# ends left out. LINE starts in the quote on_error_quote (none, ' or ") that the line before left
# open; the one it ends in is left there.
on_error_code() {
  local line=$1 code="" quote=$on_error_quote i c
  for ((i = 0; i < ${#line}; i++)); do
    c=${line:i:1}
    if [ "$quote" = "'" ]; then
      [ "$c" != "'" ] || quote=""
    elif [ "$c" = "\\" ]; then
      c+=${line:i + 1:1} i=$((i + 1))
    elif [ -n "$quote" ]; then
      [ "$c" != '"' ] || quote=""
    elif [ "$c" = "'" ] || [ "$c" = '"' ]; then
      quote=$c
    elif [ "$c" = "#" ] && [[ -z $code || $code == *[[:space:]\;\&\|\(\)] ]]; then
      break
    fi
    code+=$c
  done
  code=${code#"${code%%[![:space:]]*}"}
  code=${code%"${code##*[![:space:]]}"}
  on_error_piece=$code on_error_quote=$quote
}
# on_error_continues LINE: whether the command on LINE goes on on the next line; on_error_backslash
# is set when a backslash joins them.
on_error_continues() {
  local escaped='(^|[^\])(\\\\)*\\$' joined='(\||&&)$'
  on_error_quote="" on_error_backslash=""
  on_error_code "$1"
  if [[ $on_error_piece =~ $escaped ]]; then
    on_error_backslash=1
    return 0
  fi
  [[ $on_error_piece =~ $joined ]]
}
# on_error_blank LINE: whether LINE holds nothing but a comment, or nothing.
on_error_blank() {
  [[ $1 =~ ^[[:space:]]*(#.*)?$ ]]
}
# on_error_complete LINE...: whether the lines form whole commands, or whole branches of a `case`
# (bash reads them without running them).
on_error_complete() {
  printf '%s\n' "$@" | "${BASH:-bash}" -n 2>/dev/null ||
    printf '%s\n' 'case _ in' "$@" 'esac' | "${BASH:-bash}" -n 2>/dev/null
}
