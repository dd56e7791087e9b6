#!/usr/bin/env bash
# A display that takes the connection and never answers (a hung X server)
# is no display: "/s" and "/c" say so in one line within a few seconds and
# end with status 1, and the single-copy lock is not held while they wait,
# so a saver started meanwhile on a display that works runs. A desktop
# scale no screen has (Xft.dpi) is refused the same way, before any work.
# Usage: startup_display_not_answering.sh VELMORA SILENT_DISPLAY
set -uo pipefail
VELMORA=$1 SILENT_DISPLAY=$2
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/saver_x_session.sh"

start_x_server 1024x768
working=$DISPLAY

start_tracked silent "$SILENT_DISPLAY"
silent_pid=$tracked_pid
for _ in $(seq 50); do
  silent_number=$(head -n 1 "$harness_work/silent.out")
  [ -n "$silent_number" ] && break
  sleep 0.1
done
[ -n "$silent_number" ] || die "the silent display did not start"

# gives_up NAME ARGUMENT: the program on the silent display ends with
# status 1 and one line saying so, within ten seconds.
gives_up() {
  local started
  started=$(date +%s%N)
  DISPLAY=":$silent_number" start_saver "$1" "$2"
  local waiting=$saver
  if [ "$2" = /s ]; then
    # Meanwhile a saver on the working display is not kept out.
    sleep 1
    DISPLAY=$working start_saver meanwhile /s
    DISPLAY=$working wait_for_window '^Form1$' "$saver" ||
      fail "a saver started while $2 waited for the silent display did not show"
    stop_processes "$saver"
  fi
  wait_for_exit "$waiting" 10 || die "$2 on the silent display still waits after ten seconds"
  echo "$2 on the silent display ended with status $exit_status after $((($(date +%s%N) - started) / 1000000)) ms"
  [ "$exit_status" = 1 ] || fail "$2 on the silent display ended with status $exit_status, not 1"
  [ "$(wc -l <"$harness_work/$1.err")" = 1 ] ||
    fail "$2 on the silent display wrote $(wc -l <"$harness_work/$1.err") lines: $(cat "$harness_work/$1.err")"
  grep -q "does not answer" "$harness_work/$1.err" ||
    fail "$2 on the silent display did not say why: $(cat "$harness_work/$1.err")"
}
gives_up saver-silent /s
gives_up dialog-silent /c
stop_processes "$silent_pid"

# refused DPI: the saver at that desktop scale ends at once, status 1, one line.
refused() {
  echo "Xft.dpi: $1" | xrdb -merge || die "cannot set Xft.dpi"
  start_saver "dpi-$1" /s
  wait_for_exit "$saver" 5 || die "at Xft.dpi $1 the saver still runs"
  [ "$exit_status" = 1 ] || fail "at Xft.dpi $1 the saver ended with status $exit_status, not 1"
  [ "$(wc -l <"$harness_work/dpi-$1.err")" = 1 ] ||
    fail "at Xft.dpi $1 the saver wrote: $(cat "$harness_work/dpi-$1.err")"
}
require_commands xrdb
refused 100000
refused 1
refused nonsense
finish "a silent display and an absurd scale are refused in one line, and the lock is not held meanwhile"
