#!/usr/bin/env bash
# "/s" maps one full-screen window with no visible pointer, which does not
# end by itself although it appears under the pointer; a second copy beside
# it ends at once whatever its argument; a copy killed with SIGKILL leaves
# nothing that stops the next start.
# Usage: startup_saver.sh path/to/velmora path/to/qt_visible_pointer
VELMORA=${1:?usage: $0 path/to/velmora path/to/qt_visible_pointer}
VISIBLE_POINTER=${2:?usage: $0 path/to/velmora path/to/qt_visible_pointer}
source "$(dirname "$0")/saver_x_session.sh"

start_x
xdotool mousemove 300 200

# First make sure a visible pointer would be seen at all.
"$VISIBLE_POINTER" 2>"$work/visible.err" &
visible=$!
started+=("$visible")
sleep 1.5
xdotool mousemove 301 200
shown=$(pointer_pixels)
kill "$visible"
wait "$visible" 2>/dev/null || true
[[ "$shown" -gt 0 ]] || fail "a visible pointer does not show in the held screen: cannot check"

xdotool mousemove 300 200
watch_maps
start_saver first /s
first=$saver
window=$(saver_window)
geometry=$(xwininfo -id "$window")
grep -q 'Absolute upper-left X:  0$' <<<"$geometry" || fail "window not at x 0: $geometry"
grep -q 'Absolute upper-left Y:  0$' <<<"$geometry" || fail "window not at y 0: $geometry"
grep -q 'Width: 1024$' <<<"$geometry" || fail "window not 1024 wide: $geometry"
grep -q 'Height: 768$' <<<"$geometry" || fail "window not 768 high: $geometry"

sleep 2
alive "$first" || fail "the saver ended by itself when it appeared under the pointer"
[[ "$(maps_seen)" == 1 ]] || fail "the saver mapped $(maps_seen) windows, not one"
shown=$(pointer_pixels)
[[ "$shown" == 0 ]] || fail "$shown pixels of a pointer show over the saver"

for argument in "/s" "/c" "" "/p"; do
  start_saver second $argument
  wait_exit "$saver" 10
  [[ "$status" == 0 ]] || fail "a second copy with \"$argument\" ended with $status, not 0"
done
sleep 0.5
[[ "$(maps_seen)" == 1 ]] || fail "a second copy mapped a window"
alive "$first" || fail "the first copy ended when a second one started"

kill -9 "$first"
wait "$first" 2>/dev/null || true
start_saver again /s
again=$saver
saver_window >/dev/null
sleep 1
alive "$again" || fail "a start after a killed copy did not run"
xdotool key a
wait_exit "$again" 10
[[ "$status" == 0 ]] || fail "the new copy did not end on a key: $status"
echo "PASS: one full-screen window, no pointer, one copy at a time, nothing left by a killed copy"
