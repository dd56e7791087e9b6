#!/usr/bin/env bash
# The saver as the hack of a real XScreenSaver daemon on one 1280 x 800
# monitor: once the daemon is activated, a screenshot shows the scene laid
# out for the daemon's window (the hand markers of 10:35:20 in place); a
# pointer move, which the daemon sees, ends the hack within a second, and
# nothing of it is left running or started again.
# Creates and removes a throwaway user: runs only as root.
# Usage: xscreensaver_hack.sh VELMORA STAND_IN_HOST SCENE_PLACES MARKER_PLACE_CHECK
# With VELMORA_SCREENSHOT=FILE.png the screenshot is kept there.
set -uo pipefail
VELMORA=$1 STAND_IN_HOST=$2 SCENE_PLACES=$3 MARKER_PLACE_CHECK=$4
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/saver_x_session.sh"
source "$(dirname "$0")/hack_session.sh"
source "$(dirname "$0")/xscreensaver_daemon.sh"

start_x_server 1280x800
echo "2026-12-22 10:35:20" >"$harness_work/clock"
xss_user_settings "[settings]" "4=0"
xss_settings "$(faked_clock_command "$harness_work/clock") $xss_bin/velmora --root"
xss_start_daemon
xss_command -activate
xss_wait_for_forks 1
hack=${hack_pids[0]}
markers_in_place 1280 800 10:35:20 0 0 || die "the daemon's screen does not show the scene of 10:35:20"
[ -z "${VELMORA_SCREENSHOT:-}" ] || cp "$harness_work/shot.png" "$VELMORA_SCREENSHOT"

# Just after it blanks the daemon may not yet listen to the pointer: move
# it until the daemon says it unblanks; from then on the hack has a second.
for step in $(seq 100); do
  [ $((step % 10)) = 1 ] && xdotool mousemove_relative 20 20
  sleep 0.1
  grep -q ': unblanking' "$xss_log" && break
done
grep -q ': unblanking' "$xss_log" || die "the daemon never saw the pointer move"
for _ in $(seq 10); do
  process_alive "$hack" || break
  sleep 0.1
done
process_alive "$hack" && die "the hack still runs a second after the pointer moved"
sleep 1
[ -z "$(xss_saver_pids)" ] || fail "copies of the saver still run: $(xss_saver_pids)"
[ "$(xss_forked_pids | wc -l)" = 1 ] || fail "the daemon started the hack $(xss_forked_pids | wc -l) times"
grep -q "pid $hack.*exited abnormally\|pid $hack.*crashed" "$xss_log" &&
  fail "the daemon saw the hack end abnormally"
finish "the scene in the daemon's window, ended by the daemon on a pointer move"
