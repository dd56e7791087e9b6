# Helpers for the scripts that drive the built program's options dialog on
# the X server of harness.sh. Source it after harness.sh, with VELMORA set
# to the program's path.

require_commands xdotool

# Starts the program with the arguments given; sets program_pid.
start_program() {
  start_tracked program "$VELMORA" "$@"
  program_pid=$tracked_pid
}

show_program_output() {
  show_log "$harness_work/program.out"
  show_log "$harness_work/program.err"
}

# Waits up to ten seconds for the dialog to be mapped; sets dialog_wid.
wait_for_dialog() {
  wait_for_window '^Velmora options\.$' "$program_pid" || return 1
  dialog_wid=$window_id
}

# Gives the dialog the keyboard (no window manager does) and types keys.
type_keys() {
  xdotool windowfocus --sync "$dialog_wid"
  xdotool key --delay 50 "$@"
}

# The five texts the settings file holds under [settings], keys 1 to 5, as
# "1=.. 2=.. 3=.. 4=.. 5=..", or "no file".
stored_switches() {
  if [ ! -f "$settings_file" ]; then
    echo "no file"
    return
  fi
  awk '
    /^\[/ { inside = ($0 == "[settings]"); next }
    inside { split($0, kv, "="); value[kv[1]] = substr($0, length(kv[1]) + 2) }
    END { printf "1=%s 2=%s 3=%s 4=%s 5=%s\n", value["1"], value["2"], value["3"], value["4"], value["5"] }
  ' "$settings_file"
}

# Waits up to ten seconds for a message box of the program, titled with
# the program's name, to be mapped; sets box_wid.
wait_for_message_box() {
  wait_for_window '^Velmora$' "$program_pid" || return 1
  box_wid=$window_id
}

# The window a window manager is told a box belongs to, in decimal, or
# nothing.
transient_for() {
  local id
  id=$(xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
  [ -n "$id" ] && printf '%d\n' "$id"
}

# The message box told the user the switches were not saved: it shows,
# over the dialog, and the dialog stays open behind it. Return closes the
# box, Esc then cancels the dialog, and the program ends with status 0.
# (NAME is for the messages.)
told_not_saved_then_cancel() {
  local name=$1
  if ! wait_for_message_box; then
    if wait_for_exit "$program_pid" 5; then
      fail "$name: no message box; the program ended with status $exit_status"
    else
      fail "$name: no message box"
    fi
    return 1
  fi
  [ "$(transient_for "$box_wid")" = "$dialog_wid" ] ||
    fail "$name: the message box does not belong to the dialog"
  xdotool search --onlyvisible --name '^Velmora options\.$' | grep -qx "$dialog_wid" ||
    fail "$name: the dialog did not stay open behind the message box"
  xdotool windowfocus --sync "$box_wid"
  xdotool key Return
  sleep 0.3
  if ! process_alive "$program_pid"; then
    fail "$name: closing the message box ended the program"
    return 1
  fi
  type_keys Escape
  wait_for_exit "$program_pid" 10 && [ "$exit_status" = 0 ] ||
    fail "$name: Esc after the message box did not end the program with status 0: $exit_status"
}
