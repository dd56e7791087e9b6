#!/bin/bash
# The saver started at 14:59:57 on a 1024 x 768 X server with a private
# sound server: the recording of its output holds three strokes, one a
# second, the first within 150 ms of 15:00:00, and the mouth changes on
# screen during the first stroke.
#
# Usage: scene_chimes.sh VELMORA RECORDING_ONSETS
#
# Relating the recording to the saver's clock. The saver's wall clock is the
# real one shifted by a whole number of seconds N (libfaketime's "+N"), so
# 15:00:00 on the saver's clock is a known real time. The recording of the
# null sink's monitor is made complete from its first sample by suspending
# and resuming the sink right after the recorder starts; its first sample is
# then taken to be the real time at which the resume returned. A click played
# by paplay at a known real time before the saver starts checks that anchor:
# its onset must come within a few tens of milliseconds of the play request.
set -o pipefail
VELMORA=$(realpath "$1")
finder=$(realpath "$2")
. "$(dirname "$0")/harness.sh"
. "$(dirname "$0")/saver_x_session.sh"
require_commands xwd parec paplay sox

now() { date +%s.%N; }
sleep_until() {
  sleep "$(awk -v t="$1" -v n="$(now)" 'BEGIN { d = t - n; printf "%.3f", (d > 0 ? d : 0) }')"
}
seconds_between() {  # $2 - $1, in milliseconds
  awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f", (b - a) * 1000 }'
}

start_x_server 1024x768
# The head would turn over the mouth: keep it still.
write_settings "[settings]" "4=0"
start_sound_server
cd "$harness_work" || exit 1

mouth_box=$mouth_box_1024x768

# Record from here on.
parec --device=test_sink.monitor --rate=44100 --channels=1 --format=s16le \
  --latency-msec=10 >recording.raw 2>parec.err &
harness_track $!
recorder_pid=$!
pactl suspend-sink test_sink 1
pactl suspend-sink test_sink 0
recording_start=$(now)

# The anchor's check: a click at a known real time.
sox -n -r 44100 -c 1 -b 16 click.wav synth 0.1 sine 1000 vol 0.5
sleep 0.5
click_request=$(now)
paplay --latency-msec=10 click.wav

# Start just after a real second boundary, so that the saver's clock starts
# at 14:59:57 and a few hundredths, far from a change of second.
sleep_until "$(awk -v n="$(now)" 'BEGIN { printf "%.3f", int(n) + 1.05 }')"
# The saver's clock reads 14:59:57 UTC of the day the test runs: before or
# after the real time of day, so the shift may have either sign.
start_real=$(date +%s)
start_day=$(date -u -d "@$start_real" +%F)
offset=$(( $(date -u -d "$start_day 14:59:57" +%s) - start_real ))
three_real=$(( start_real + 3 ))
start_saver_shifted "$offset" saver /s

# Screenshots from 0.3 s before 15:00:00 to 0.9 s after it.
sleep_until "$(awk -v t="$three_real" 'BEGIN { printf "%.3f", t - 0.3 }')"
process_alive "$saver" || die "the saver ended before 15:00:00"
shots=0
while :; do
  taken=$(now)
  (( $(seconds_between "$three_real" "$taken") >= 900 )) && break
  screenshot "shot_$shots.xwd"
  echo "$taken" >"shot_$shots.time"
  shots=$((shots + 1))
done

# Keep recording 2.5 s after the last stroke would end the count, long
# enough to hear a fourth stroke that should not come.
sleep_until "$(awk -v t="$three_real" 'BEGIN { printf "%.3f", t + 5.5 }')"
process_alive "$saver" || fail "the saver ended while it chimed"
stop_processes "$recorder_pid"

# Sound: onsets on the saver's clock, in ms from 15:00:00.
"$finder" recording.raw >onsets.txt
click_onset=none
strokes=()
while read -r at peak; do
  real_at=$(awk -v s="$recording_start" -v a="$at" 'BEGIN { printf "%.4f", s + a }')
  if (( $(seconds_between "$start_real" "$real_at") < 0 )); then
    click_onset=$real_at
    echo "click: $(seconds_between "$click_request" "$real_at") ms after its play request (peak $peak)"
  else
    from_three=$(seconds_between "$three_real" "$real_at")
    strokes+=("$from_three")
    echo "stroke: $from_three ms from 15:00:00 (peak $peak)"
  fi
done <onsets.txt
if [ "$click_onset" = none ]; then
  fail "the click played before the saver started is missing from the recording"
else
  click_delay=$(seconds_between "$click_request" "$click_onset")
  # The anchor is the moment the resume's command returned, which may lie
  # a few ms either side of the sink's first sample: a click may seem to
  # come a little before its request, never much.
  if (( click_delay < -20 || click_delay > 60 )); then
    fail "the recording's timeline is off: the click came $click_delay ms after its request"
  fi
fi
if (( ${#strokes[@]} != 3 )); then
  fail "expected three strokes, heard ${#strokes[@]}"
fi
if (( ${#strokes[@]} > 0 )); then
  first=${strokes[0]}
  if (( first < -150 || first > 150 )); then
    fail "the first stroke came $first ms from 15:00:00"
  fi
  for ((i = 1; i < ${#strokes[@]}; ++i)); do
    gap=$(( strokes[i] - strokes[i - 1] ))
    echo "gap $i: $gap ms"
    if (( gap < 900 || gap > 1100 )); then
      fail "strokes $i and $((i + 1)) are $gap ms apart"
    fi
  done
fi

# Picture: the mouth box in the shots taken during the first stroke.
declare -A crops=()
during=0
for ((i = 0; i < shots; ++i)); do
  ms=$(seconds_between "$three_real" "$(cat "shot_$i.time")")
  crop=$(imagemagick convert "shot_$i.xwd" -crop "$mouth_box" +repage rgb:- | md5sum | cut -c1-12)
  echo "shot at $ms ms: mouth $crop"
  if (( ms >= 0 )); then
    crops[$crop]=1
    during=$((during + 1))
  fi
done
echo "distinct mouth pictures within 0.9 s of 15:00:00: ${#crops[@]} of $during shots"
if (( ${#crops[@]} < 2 )); then
  fail "the mouth did not change during the first stroke"
fi
if [ -n "${VELMORA_SCREENSHOT:-}" ] && (( shots > 0 )); then
  imagemagick convert "shot_$((shots / 2)).xwd" "$VELMORA_SCREENSHOT"
fi
finish
