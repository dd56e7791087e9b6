#!/bin/bash
# The saver on a 1024 x 768 X server with its local wall clock standing
# still at 10:35:20 in a zone other than UTC: every ball of the three hands
# must lie, in a screenshot, within one pixel of the corner that the worked
# example of that screen and time gives it.
# The head animation is switched off so that nothing else paints.
#
# Usage: scene_hands.sh VELMORA MARKER_PLACE_CHECK
# With VELMORA_SCREENSHOT=FILE.png the last screenshot is kept there.
set -o pipefail
VELMORA=$(realpath "$1")
checker=$(realpath "$2")
. "$(dirname "$0")/harness.sh"
. "$(dirname "$0")/saver_x_session.sh"
require_commands xwd

# The worked example's corners at 10:35:20 on 1024 x 768 pixels (15360 x
# 11520 twips), in twips, for the hour (1), minute (2) and second (3)
# markers; marker_place_check takes them in pixels, 15 twips to a pixel.
worked_corners="
1 6924.3335 7844.2285   1 6498.6665 7418.6143   1 6073 6993
2 6989 8895.2285        2 6628 9520.6143        2 6267 10146
3 7350 8269.8428        3 8045 8671.2285        3 8740 9072.6143   3 9435 9474"
read -r -a checker_arguments <<<"$(awk '{
  for (i = 1; i + 2 <= NF; i += 3) printf "%d %.4f %.4f ", $i, $(i + 1) / 15, $(i + 2) / 15 }' \
  <<<"$worked_corners")"
[ "${#checker_arguments[@]}" = 30 ] || die "the worked corners did not give ten balls"

start_x_server 1024x768
write_settings "[settings]" "4=0"
# No '@': the clock does not run, every tick samples 10:35:20 again. The
# time is read in the saver's zone, five hours and three quarters ahead of
# UTC: hands laid from UTC would show 04:50:20.
saver_zone=Asia/Kathmandu
start_saver_at "2026-12-22 10:35:20" saver /s

shot="$harness_work/shot.png"
found=no
for _ in $(seq 40); do
  sleep 0.25
  process_alive "$saver" || die "the saver ended before its hands could be checked"
  screenshot "$harness_work/shot.xwd"
  imagemagick convert "$harness_work/shot.xwd" "$shot"
  if QT_QPA_PLATFORM=offscreen "$checker" "$shot" "${checker_arguments[@]}" \
      >"$harness_work/places.txt" 2>&1; then
    found=yes
    break
  fi
done
cat "$harness_work/places.txt"
[ "$found" = yes ] || die "the hands of 10:35:20 are not where they belong"

# The first picture may come from the tick that activation runs itself; a
# timer tick repaints the dial and lays the hands again, in the same places.
sleep 1.5
screenshot "$harness_work/shot.xwd"
imagemagick convert "$harness_work/shot.xwd" "$shot"
echo "after the next ticks:"
QT_QPA_PLATFORM=offscreen "$checker" "$shot" "${checker_arguments[@]}" ||
  fail "the ticks after activation lay the hands of 10:35:20 elsewhere"
if [ -n "${VELMORA_SCREENSHOT:-}" ]; then
  cp "$shot" "$VELMORA_SCREENSHOT"
fi
finish
