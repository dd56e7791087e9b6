#!/bin/bash
# The saver on X servers of 3840 x 2160 and 1920 x 1080: in a screenshot,
# the figure and the top of the dial's rim must be closer to the ray
# marcher's own render at the screen's size than the 640-pixel background
# stretched to that size is (sharpness_check says how much closer). The
# clock stands at 10:35:20, far from any chime, with the head animation
# off, so nothing but the background is drawn there.
#
# Usage: scene_sharpness.sh VELMORA SHARPNESS_CHECK
# With VELMORA_SHARPNESS_CROPS=DIR the crops of each size are kept in
# DIR/WIDTHxHEIGHT/.
set -o pipefail
VELMORA=$(realpath "$1")
checker=$(realpath "$2")
. "$(dirname "$0")/harness.sh"
. "$(dirname "$0")/saver_x_session.sh"
require_commands xwd

# One X server and one saver at a time: the saver allows one copy.
for size in 3840x2160 1920x1080; do
  start_x_server "$size"
  server=${harness_pids[-1]}
  write_settings "[settings]" "4=0"
  start_saver_at "$(date -u +%F) 10:35:20" "saver_$size" /s
  wait_for_saver_window
  # Activate draws at once; a second later a tick has been painted too.
  sleep 1.5
  process_alive "$saver" || die "the saver ended at $size"
  screenshot "$harness_work/$size.xwd"
  imagemagick convert "$harness_work/$size.xwd" "$harness_work/$size.png" ||
    die "cannot convert the screenshot at $size"
  crops=()
  if [ -n "${VELMORA_SHARPNESS_CROPS:-}" ]; then
    mkdir -p "$VELMORA_SHARPNESS_CROPS/$size"
    crops=(--crops "$VELMORA_SHARPNESS_CROPS/$size")
  fi
  QT_QPA_PLATFORM=offscreen "$checker" "$harness_work/$size.png" "${crops[@]}" ||
    fail "at $size the figure is not sharper than the stretched 640-pixel picture"
  stop_processes "$saver" "$server"
done
finish
