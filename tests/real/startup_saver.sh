#!/usr/bin/env bash
# "/s" maps one full-screen window with no visible pointer, left out of
# task bars and pagers, which does not end by itself although it appears
# under the pointer; a second copy beside
# it ends at once whatever its argument; a copy killed with SIGKILL leaves
# nothing that stops the next start.
# Usage: startup_saver.sh path/to/velmora path/to/qt_visible_pointer
set -euo pipefail
VELMORA=${1:?usage: $0 path/to/velmora path/to/qt_visible_pointer}
VISIBLE_POINTER=${2:?usage: $0 path/to/velmora path/to/qt_visible_pointer}
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/saver_x_session.sh"
require_commands xwininfo xprop import

# The server also keeps its screen in a file, with the pointer drawn in.
start_x_server 1024x768 "$harness_work/fb"

xdotool mousemove 300 200

# First make sure a visible pointer would be seen at all.
start_tracked visible "$VISIBLE_POINTER"
visible=$tracked_pid
sleep 1.5
xdotool mousemove 301 200
shown=$(pointer_pixels "$harness_work/fb")
stop_processes "$visible"
[[ "$shown" -gt 0 ]] || die "a visible pointer does not show in the held screen: cannot check"

xdotool mousemove 300 200
watch_maps
start_saver first /s
first=$saver
wait_for_saver_window
geometry=$(xwininfo -id "$saver_wid")
grep -q 'Absolute upper-left X:  0$' <<<"$geometry" || die "window not at x 0: $geometry"
grep -q 'Absolute upper-left Y:  0$' <<<"$geometry" || die "window not at y 0: $geometry"
grep -q 'Width: 1024$' <<<"$geometry" || die "window not 1024 wide: $geometry"
grep -q 'Height: 768$' <<<"$geometry" || die "window not 768 high: $geometry"
states=$(xprop -id "$saver_wid" _NET_WM_STATE)
for state in _NET_WM_STATE_FULLSCREEN _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_SKIP_PAGER; do
  grep -q "$state" <<<"$states" || fail "the window lacks $state: $states"
done

sleep 2
process_alive "$first" || die "the saver ended by itself when it appeared under the pointer"
[[ "$(maps_seen)" == 1 ]] || die "the saver mapped $(maps_seen) windows, not one"
shown=$(pointer_pixels "$harness_work/fb")
[[ "$shown" == 0 ]] || die "$shown pixels of a pointer show over the saver"

for argument in "/s" "/c" "" "/p"; do
  start_saver second $argument
  wait_for_exit "$saver" 10 && [[ "$exit_status" == 0 ]] ||
    die "a second copy with \"$argument\" ended with $exit_status, not 0"
done
sleep 0.5
[[ "$(maps_seen)" == 1 ]] || die "a second copy mapped a window"
process_alive "$first" || die "the first copy ended when a second one started"

kill -9 "$first"
wait "$first" 2>/dev/null || true
start_saver again /s
again=$saver
wait_for_saver_window
sleep 1
process_alive "$again" || die "a start after a killed copy did not run"
xdotool key a
wait_for_exit "$again" 10 && [[ "$exit_status" == 0 ]] ||
  die "the new copy did not end on a key: $exit_status"
finish "one full-screen window, no pointer, one copy at a time, nothing left by a killed copy"
