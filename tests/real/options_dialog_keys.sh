#!/bin/bash
# The built program's options dialog on a real X server, driven with
# xdotool: Enter saves the five switches to ~/.config/velmora/velmora.ini
# and ends the program, Esc and Cancel end it and leave the file as it was,
# a click on a box changes what Ok saves.
# Usage: options_dialog_keys.sh PROGRAM

set -o pipefail
VELMORA=${1:?usage: $0 PROGRAM}
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/options_dialog_lib.sh"
start_x_server 1280x1024

# Runs the dialog with the arguments given, then the xdotool steps of the
# function named, and checks how the program ended and what the file holds.
#   case_of NAME ARGUMENTS STEPS EXPECTED_SWITCHES ("unchanged": as before)
case_of() {
  local name=$1 arguments=$2 steps=$3 expected=$4
  local before=$harness_work/before.ini
  rm -f "$before"
  [ -f "$settings_file" ] && cp "$settings_file" "$before"

  # shellcheck disable=SC2086
  start_program $arguments
  if ! wait_for_dialog; then
    fail "$name: no dialog appeared"
    show_program_output
    return
  fi
  "$steps"
  if ! wait_for_exit "$program_pid" 10; then
    fail "$name: the program still runs"
    stop_processes "$program_pid"
    return
  fi
  [ "$exit_status" = 0 ] || fail "$name: ended with status $exit_status"
  if [ "$expected" = unchanged ]; then
    if [ -f "$before" ]; then
      cmp -s "$before" "$settings_file" || fail "$name: the settings file changed: $(stored_switches)"
    else
      [ ! -e "$settings_file" ] || fail "$name: a settings file was written: $(stored_switches)"
    fi
  else
    local stored
    stored=$(stored_switches)
    [ "$stored" = "$expected" ] || fail "$name: stored '$stored', expected '$expected'"
  fi
  echo "ran: $name"
}

press_escape() { type_keys Escape; }
press_return() { type_keys Return; }
tab_to_cancel_and_return() { type_keys Tab Tab Tab Tab Tab Tab Return; }

# Mouse clicks at places inside the dialog's client area, in pixels at
# 96 DPI: the indicator of Check1 and the middle of a button.
click_at() {
  eval "$(xdotool getwindowgeometry --shell "$dialog_wid")"
  xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1
  sleep 0.2
}
click_check1_then_ok() { click_at 23 32; click_at 172 88; }
click_cancel() { click_at 220 88; }

case_of "Esc with nothing stored" /c press_escape unchanged
case_of "Enter with nothing stored" /c press_return "1=1 2=1 3=1 4=1 5=1"

write_settings "[settings]" "1=0" "2=1" "3=2" "4=0" "5=abc"
case_of "Esc keeps what was stored" /c press_escape unchanged
case_of "Cancel clicked keeps what was stored" /c click_cancel unchanged
case_of "Enter on Cancel keeps what was stored" /c tab_to_cancel_and_return unchanged
case_of "Enter writes all five back, grayed as 2" "/C:1234" press_return "1=0 2=1 3=2 4=0 5=1"
case_of "a click on Check1, then Ok" "" click_check1_then_ok "1=1 2=1 3=2 4=0 5=1"

finish
