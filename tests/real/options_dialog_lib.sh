# Helpers for the scripts that run the built program's options dialog on a
# private X server. Source it with the program's path as $1; it re-runs the
# calling script under xvfb-run, gives it a HOME of its own (so the settings
# file is ~/.config/velmora/velmora.ini in a temporary folder), and stops
# every process it started when the script exits.

set -u

dialog_program=$1
dialog_screen_width=1280
dialog_screen_height=1024

for tool in Xvfb xdotool xprop xev import identify stdbuf; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

dialog_work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-dialog.XXXXXX")
dialog_pids=()
dialog_failed=no

# The server picks a free display itself and names it: tests running side
# by side never race for the same number.
Xvfb -displayfd 3 -screen 0 "${dialog_screen_width}x${dialog_screen_height}x24" -nolisten tcp \
  3>"$dialog_work/display" 2>"$dialog_work/xvfb.log" &
dialog_pids+=($!)
for _ in $(seq 100); do [ -s "$dialog_work/display" ] && break; sleep 0.1; done
if [ ! -s "$dialog_work/display" ]; then
  echo "FAIL: Xvfb did not start"
  exit 1
fi
export DISPLAY=":$(head -n 1 "$dialog_work/display")"
export HOME=$dialog_work/home
unset XDG_CONFIG_HOME
mkdir -p "$HOME"
settings_file=$HOME/.config/velmora/velmora.ini

dialog_cleanup() {
  local pid
  for pid in "${dialog_pids[@]}"; do
    kill -TERM "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  if [ -n "${VELMORA_KEEP_TEST_FILES:-}" ]; then
    echo "test files kept in $dialog_work"
  else
    rm -rf "$dialog_work"
  fi
}
trap dialog_cleanup EXIT
trap 'exit 130' INT TERM

fail() {
  echo "FAIL: $*"
  dialog_failed=yes
}

finish() {
  if [ "$dialog_failed" = yes ]; then exit 1; fi
  echo "PASS"
  exit 0
}

# Starts the program with the arguments given; sets program_pid.
start_program() {
  "$dialog_program" "$@" >"$dialog_work/program.log" 2>&1 &
  program_pid=$!
  dialog_pids+=("$program_pid")
}

# Waits up to ten seconds for the dialog to be mapped; sets dialog_wid.
wait_for_dialog() {
  dialog_wid=
  for _ in $(seq 100); do
    dialog_wid=$(xdotool search --onlyvisible --name '^Velmora options\.$' 2>/dev/null | head -n 1)
    [ -n "$dialog_wid" ] && return 0
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  return 1
}

# Waits up to ten seconds for the program to end; sets program_status
# ("running" if it did not end).
wait_for_end() {
  program_status=running
  for _ in $(seq 100); do
    if ! kill -0 "$program_pid" 2>/dev/null; then
      wait "$program_pid"
      program_status=$?
      return 0
    fi
    sleep 0.1
  done
  return 1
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

write_settings() {
  mkdir -p "$(dirname "$settings_file")"
  printf '%s\n' "$@" >"$settings_file"
}
