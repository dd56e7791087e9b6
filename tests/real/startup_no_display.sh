#!/usr/bin/env bash
# Without a display a mode that shows something ("/s", "/c") says so in one
# line on standard error and ends with status 1, instead of Qt's abort; a
# preview request and a second copy need no display, and end without a
# word and with status 0, as they do with one.
# Usage: startup_no_display.sh path/to/velmora path/to/lock_holder
set -euo pipefail
VELMORA=${1:?usage: $0 path/to/velmora path/to/lock_holder}
LOCK_HOLDER=${2:?usage: $0 path/to/velmora path/to/lock_holder}
source "$(dirname "$0")/harness.sh"
require_commands timeout
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# A display no X server can serve, whatever else runs on this machine: its
# host is in a domain that never resolves.
unserved=nobody.invalid:0

# run_without_display ARGUMENT ENVIRONMENT...: runs the program; sets
# status, and out and err to the files of what it wrote.
run_without_display() {
  local argument=$1
  shift
  status=0 out="$harness_work/out" err="$harness_work/err"
  timeout 20 env "$@" "$VELMORA" $argument >"$out" 2>"$err" || status=$?
}

# says_no_display WHAT ARGUMENT ENVIRONMENT...
says_no_display() {
  local what="$1 with \"$2\""
  shift
  run_without_display "$@"
  [[ "$status" == 1 ]] || fail "$what: status $status, not 1"
  [[ "$(wc -l <"$err")" == 1 ]] || fail "$what: not one line: $(cat "$err")"
  grep -q '^velmora: .*display' "$err" || fail "$what: the line does not name the display: $(cat "$err")"
  [[ ! -s "$out" ]] || fail "$what: wrote to standard output"
}

# ends_silently WHAT ARGUMENT ENVIRONMENT...
ends_silently() {
  local what="$1 with \"$2\""
  shift
  run_without_display "$@"
  [[ "$status" == 0 ]] || fail "$what: status $status, not 0"
  [[ ! -s "$out" && ! -s "$err" ]] || fail "$what: wrote: $(cat "$out" "$err")"
}

# Each way of having no display, as the program's environment.
ways=("no DISPLAY|-u DISPLAY" "a display nobody serves|DISPLAY=$unserved"
      "the X platform asked for by name|-u DISPLAY QT_QPA_PLATFORM=xcb")

for way in "${ways[@]}"; do
  read -ra environment <<<"${way#*|}"
  says_no_display "${way%%|*}" /s "${environment[@]}"
  says_no_display "${way%%|*}" /c "${environment[@]}"
  ends_silently "${way%%|*}" /p "${environment[@]}"
  ends_silently "${way%%|*}" "/p 4242" "${environment[@]}"
done

# A copy that runs holds the lock; every second copy ends at once.
start_tracked holder "$LOCK_HOLDER" "$XDG_RUNTIME_DIR" wait
for _ in $(seq 50); do
  grep -q held "$harness_work/holder.out" && break
  sleep 0.1
done
grep -q held "$harness_work/holder.out" || die "the lock holder did not take the lock"
for way in "${ways[@]}"; do
  read -ra environment <<<"${way#*|}"
  for argument in /s /c "" /p; do
    ends_silently "a second copy, ${way%%|*}," "$argument" "${environment[@]}"
  done
done
finish "without a display: one line and status 1 where something must show, else silence and 0"
