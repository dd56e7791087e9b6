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
