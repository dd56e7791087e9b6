#!/bin/bash
# The saver's wall clock set back, while it runs, from 12:00:43 to 11:59:58:
# the hour is struck again when its clock reaches 12:00:00, and the mouth
# moves with the first stroke. The clock is the real one shifted by a
# whole number of seconds that libfaketime reads afresh from a file, so the
# shift can change under the running saver.
#
# Usage: scene_clock_set_back.sh VELMORA
VELMORA=$(realpath "$1")
. "$(dirname "$0")/harness.sh"
. "$(dirname "$0")/saver_x_session.sh"
require_commands xwd

now() { date +%s.%N; }
sleep_until() {
  sleep "$(awk -v t="$1" -v n="$(now)" 'BEGIN { d = t - n; printf "%.3f", (d > 0 ? d : 0) }')"
}

start_x_server 1024x768
# The head would turn over the mouth: keep it still.
write_settings "[settings]" "4=0"
cd "$harness_work" || exit 1

mouth_box=$mouth_box_1024x768

# shift_clock SECONDS: the saver's clock that many seconds off the real one,
# written as libfaketime reads it ("+N" or "-N").
shift_file="$harness_work/clock_shift"
shift_clock() {
  if (($1 < 0)); then echo "$1" >"$shift_file.new"; else echo "+$1" >"$shift_file.new"; fi
  mv "$shift_file.new" "$shift_file"
}

# Start half a second into a real second, so that the saver's seconds and
# the shift change fall far from its ticks.
sleep_until "$(awk -v n="$(now)" 'BEGIN { printf "%.3f", int(n) + 1.5 }')"
start_real=$(date +%s)
start_day=$(date -u -d "@$start_real" +%F)
offset=$(($(date -u -d "$start_day 12:00:40" +%s) - start_real))
shift_clock "$offset"
listing=$(dpkg -L libfaketime 2>/dev/null) || listing=
library=$(grep -m 1 '/libfaketime\.so\.1$' <<<"$listing") ||
  die "libfaketime is not installed (package libfaketime)"
start_tracked saver env TZ=UTC LD_PRELOAD="$library" FAKETIME_TIMESTAMP_FILE="$shift_file" \
  FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1 "$VELMORA" /s
saver=$tracked_pid
wait_for_saver_window

# The saver started at 12:00:40.5 on its clock. At 12:00:43.5, back 45 s
# to 11:59:58.5.
sleep_until "$((start_real + 3)).5"
process_alive "$saver" || die "the saver ended before its clock was set back"
shift_clock $((offset - 45))

# take_shots NAME FROM SECONDS: screenshots NAME-0.xwd, NAME-1.xwd... from
# the real time FROM for SECONDS.
take_shots() {
  local name=$1 from=$2 seconds=$3 shots=0
  sleep_until "$from"
  while (($(awk -v f="$from" -v s="$seconds" -v n="$(now)" 'BEGIN { print (n - f < s) }'))); do
    screenshot "$name-$shots.xwd"
    shots=$((shots + 1))
  done
}

# mouth_pictures NAME: how many different pictures of the mouth the shots
# NAME-*.xwd hold.
mouth_pictures() {
  local shot
  for shot in "$1"-*.xwd; do
    imagemagick convert "$shot" -crop "$mouth_box" +repage rgb:- | md5sum | cut -c1-12
  done | sort -u | wc -l
}

# Before the hour, 11:59:58.6 to 11:59:59.4, the mouth stands still; from
# 12:00:00 twelve strokes move it, one a second.
take_shots before "$((start_real + 3)).6" 0.8
take_shots after "$((start_real + 5)).0" 2
before=$(mouth_pictures before)
after=$(mouth_pictures after)
echo "mouth pictures: $before before 12:00:00 ($(ls before-*.xwd | wc -l) shots)," \
  "$after from 12:00:00 for 2 s ($(ls after-*.xwd | wc -l) shots)"
((before == 1)) || fail "the mouth moved before the hour: nothing to tell a stroke by"
((after >= 2)) || fail "the hour was not struck after the clock was set back"
process_alive "$saver" || fail "the saver ended after its clock was set back"
finish "a clock set back before the hour still strikes it"
