#!/bin/bash
# Two desktop logins of one user, sharing one home: each has its own X
# server and runtime folder, and each runs the built program's dialog over
# the same settings file. Both dialogs start from the same switches, each
# toggles others, and both get their Return at once, many times: the file
# then holds one dialog's five switches whole, never some of each.
# Usage: settings_two_dialogs.sh PROGRAM [RUNS]

set -o pipefail
VELMORA=${1:?usage: $0 PROGRAM [RUNS]}
runs=${2:-60}
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/options_dialog_lib.sh"

start_x_server 1024x768
display_a=$DISPLAY
start_x_server 1024x768
display_b=$DISPLAY
mkdir -m 700 "$harness_work/runtime-a" "$harness_work/runtime-b"

# start_dialog LOGIN DISPLAY: the dialog of that login; sets pid_LOGIN and
# wid_LOGIN.
start_dialog() {
  local login=$1 display=$2
  start_tracked "dialog-$login" env DISPLAY="$display" XDG_RUNTIME_DIR="$harness_work/runtime-$login" \
    "$VELMORA" /c
  printf -v "pid_$login" %s "$tracked_pid"
  DISPLAY=$display wait_for_window '^Velmora options\.$' "$tracked_pid" || return 1
  printf -v "wid_$login" %s "$window_id"
}

# keys DISPLAY WINDOW KEYS...: the keys typed into that login's dialog.
keys() {
  local display=$1 window=$2
  shift 2
  DISPLAY=$display xdotool windowfocus --sync "$window"
  DISPLAY=$display xdotool key --delay 20 "$@"
}

# From all off, A turns on Check1 to Check3 (focus starts on Check1), B
# Check4 and Check5.
from="1=0 2=0 3=0 4=0 5=0"
a_saves="1=1 2=1 3=1 4=0 5=0"
b_saves="1=0 2=0 3=0 4=1 5=1"
a_won=0 b_won=0
for run in $(seq "$runs"); do
  write_settings "[settings]" "1=0" "2=0" "3=0" "4=0" "5=0"
  if ! start_dialog a "$display_a" || ! start_dialog b "$display_b"; then
    fail "run $run: a dialog did not appear"
    break
  fi
  keys "$display_a" "$wid_a" space Tab space Tab space
  keys "$display_b" "$wid_b" Tab Tab Tab space Tab space
  DISPLAY=$display_a xdotool key Return &
  DISPLAY=$display_b xdotool key Return &
  wait %+ 2>/dev/null
  for login in a b; do
    pid_var="pid_$login"
    wait_for_exit "${!pid_var}" 10 && [ "$exit_status" = 0 ] ||
      fail "run $run: dialog $login did not end with status 0: $exit_status"
  done
  stored=$(stored_switches)
  case "$stored" in
    "$a_saves") a_won=$((a_won + 1)) ;;
    "$b_saves") b_won=$((b_won + 1)) ;;
    *) fail "run $run: the file holds '$stored': neither dialog's switches (from '$from')" ;;
  esac
done
echo "after $runs runs: A's switches $a_won times, B's $b_won times"
finish "two dialogs saving at once: one dialog's switches whole, every time"
