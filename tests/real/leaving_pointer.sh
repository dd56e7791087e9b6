#!/usr/bin/env bash
# A pointer moved by one pixel, in x alone or in y alone, ends the saver,
# also where Qt scales its own coordinates (a high-DPI screen): a pixel is
# one of the screen's; clicks and the wheel do not, and the saver still
# ends on a move after them. Usage: leaving_pointer.sh path/to/velmora
set -euo pipefail
VELMORA=${1:?usage: $0 path/to/velmora}
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/saver_x_session.sh"

start_x_server 1024x768

# start_still_saver [X Y]: the saver, shown and settled under a pointer
# that stands still, at (400, 300) or where told.
start_still_saver() {
  xdotool mousemove "${1:-400}" "${2:-300}"
  start_saver saver /s
  wait_for_saver_window
  sleep 1
  process_alive "$saver" || die "the saver ended by itself under a still pointer"
}

for move in "1 0" "0 1" "-1 0" "0 -1"; do
  start_still_saver
  xdotool mousemove_relative -- $move
  wait_for_exit "$saver" 10 && [[ "$exit_status" == 0 ]] ||
    die "a move by ($move) left the saver $exit_status"
done

# At twice the scale, from an odd place: half a pixel of the scaled desktop.
at_scale 2
for move in "1 0" "0 1"; do
  start_still_saver 501 401
  xdotool mousemove_relative -- $move
  wait_for_exit "$saver" 10 && [[ "$exit_status" == 0 ]] ||
    die "at scale factor 2, a move by ($move) from (501, 401) left the saver $exit_status"
done
at_scale 1

start_still_saver
for input in "click 1" "click 2" "click 3" "click 4" "click 5" "mousedown 1" "mouseup 1" \
             "click --repeat 2 1"; do
  xdotool $input
  sleep 0.5
  process_alive "$saver" || die "\"xdotool $input\" ended the saver"
done
xdotool mousemove_relative 1 0
wait_for_exit "$saver" 10 && [[ "$exit_status" == 0 ]] ||
  die "a move after the clicks left the saver $exit_status"
finish "one pixel ends the saver, clicks and the wheel do not"
