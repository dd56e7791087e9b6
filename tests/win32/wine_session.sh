# Helpers for the scripts that run Velmora.scr under Wine on the X server
# of harness.sh: a Wine prefix of the script's own in its work folder,
# whose server is stopped before the folder goes, and the saver started
# with its wall clock faked where time matters. Source it after
# harness.sh, with scr set to the file's path.

require_commands wine wineboot wineserver xdotool
faketime_library=$(dpkg -L libfaketime 2>/dev/null | grep -m 1 '/libfaketime\.so\.1$') ||
  die "libfaketime is not installed (package libfaketime)"

export WINEPREFIX="$harness_work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The prefix's own server goes before the work folder does.
trap 'status=$?; wineserver -k >/dev/null 2>&1; (exit $status); harness_cleanup' EXIT

# make_prefix: the prefix, made and settled before the first test.
make_prefix() {
  local started
  started=$(date +%s)
  wineboot --init >"$harness_work/wineboot.log" 2>&1 ||
    { show_log "$harness_work/wineboot.log"; die "wineboot failed"; }
  wineserver -w
  echo "prefix made in $(( $(date +%s) - started )) s"
}

# start_scr NAME ARGUMENTS...: runs the saver; its pid lands in $saver.
start_scr() {
  local name=$1
  shift
  start_tracked "$name" wine "$scr" "$@"
  saver=$tracked_pid
}

# start_scr_at NAME CLOCK ARGUMENTS...: start_scr with the wall clock as
# libfaketime's FAKETIME=CLOCK describes (time zone UTC); the prefix's
# server, started anew by it, keeps the same clock.
start_scr_at() {
  local name=$1 clock=$2
  shift 2
  wineserver -k >/dev/null 2>&1
  wineserver -w
  start_tracked "$name" env TZ=UTC LD_PRELOAD="$faketime_library" FAKETIME="$clock" \
    FAKETIME_DONT_FAKE_MONOTONIC=1 NO_FAKE_STAT=1 wine "$scr" "$@"
  saver=$tracked_pid
}

# focus WINDOW: without a window manager Wine takes keys only once the X
# focus is on its window.
focus() {
  for _ in $(seq 50); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
    xdotool windowfocus "$1" 2>/dev/null
    sleep 0.1
  done
  return 1
}
