#!/bin/bash
# The real sound player against a private PulseAudio server whose only
# sink is a null sink: each embedded sound is recorded from the sink's
# monitor whole and audible, a request 300 ms after another leaves only
# the second sound (and one stream on the server), an unplayable request
# silences the one before it, and no stream stays once a sound has ended.
#
# Usage: sound_playback.sh SOUND_PROBE
# With VELMORA_KEEP_TEST_FILES set, the recordings are left in the work
# folder.
set -euo pipefail
probe=${1:?usage: $0 SOUND_PROBE}
source "$(dirname "$0")/harness.sh"
require_commands parec sox stdbuf timeout
export QT_QPA_PLATFORM=offscreen
start_sound_server

# Records the sink's monitor while the probe makes the given requests,
# until well after the last sound: the monitor may run 2 s behind.
record() {
  local name=$1
  shift
  parec --device=test_sink.monitor --rate=44100 --channels=1 \
    --format=s16le --latency-msec=10 >"$harness_work/$name.raw" &
  recorder=$!
  harness_track "$recorder"
  # Without this the null sink may not feed the monitor for its first
  # seconds, and the start of the recording is lost.
  pactl suspend-sink test_sink 1
  pactl suspend-sink test_sink 0
  sleep 0.3
  if ! timeout 30 "$probe" play "$@" >"$harness_work/$name.out"; then
    fail "$name: the probe failed"
  fi
  cat "$harness_work/$name.out"
  sleep 2.5
  stop_processes "$recorder"
}

field() { # field NAME LINE: the value after the word NAME
  awk -v name="$1" '{ for (i = 1; i < NF; ++i) if ($i == name) print $(i + 1) }' <<<"$2"
}

within() { # within EXPECTED ACTUAL TOLERANCE
  awk -v e="$1" -v a="$2" -v t="$3" 'BEGIN { d = a - e; exit !(d <= t && -d <= t) }'
}

gap_between_requests() { # gap_between_requests NAME: seconds from request 1 to 2
  awk '/^request / { for (i = 1; i < NF; ++i) if ($i == "at_ms") at[$2] = $(i + 1) }
       END { print (at[2] - at[1]) / 1000 }' "$harness_work/$1.out"
}

started() { # started NAME REQUEST: did the request start a sound
  grep -q "^request $2 .* started true " "$harness_work/$1.out"
}

audible() { # audible NAME: the recording is not silence
  local rms
  rms=$(sox -t raw -r 44100 -e signed -b 16 -c 1 "$harness_work/$1.raw" -n stat 2>&1 |
    awk '/RMS +amplitude/ { print $3 }')
  echo "$1: RMS amplitude $rms"
  awk -v r="$rms" 'BEGIN { exit !(r > 0.002) }'
}

for number in 101 102 103; do
  record "sound_$number" "$number"
  started "sound_$number" 1 || fail "sound $number did not start"
  expected=$(field length "$("$probe" span "$number")")
  measured=$("$probe" measure "$harness_work/sound_$number.raw")
  echo "sound $number recorded: $measured"
  captured=$(field length "$measured")
  echo "sound $number: audible part ${expected:-?} s, captured ${captured:-?} s"
  within "$expected" "${captured:-0}" 0.05 ||
    fail "sound $number captured for ${captured:-nothing} s, not $expected s"
  audible "sound_$number" || fail "sound $number was recorded silent"
done

# The second request of each pair comes 300 ms after the first: late
# enough that the output has surely started the first sound even on a busy
# machine, early enough to cut it well before its end.

# 101 requested after 102: the recording runs from the start of 102 to the
# end of 101, not to the end of 102.
record replaced 102 300 101
started replaced 1 && started replaced 2 || fail "the two requests did not both start"
lead=$(field onset "$("$probe" span 102)")
tail=$(field end "$("$probe" span 101)")
gap=$(gap_between_requests replaced)
expected=$(awk -v g="$gap" -v l="$lead" -v t="$tail" 'BEGIN { print g + t - l }')
captured=$(field length "$("$probe" measure "$harness_work/replaced.raw")")
whole_101=$(field length "$("$probe" span 101)")
echo "102 then 101 after $gap s: expected $expected s, captured ${captured:-?} s"
# The first sound's output may start later than the second's on a busy
# machine, which only shortens what is heard of 102: the recording must
# hold 101 whole and nothing of 102 after the replacing request.
awk -v c="${captured:-0}" -v lo="$whole_101" -v hi="$expected" \
    'BEGIN { exit !(c >= lo - 0.05 && c <= hi + 0.05) }' ||
  fail "102 replaced by 101 sounded for ${captured:-nothing} s, not $whole_101 to $expected s"

# An image that cannot be played still ends the sound before it.
record silenced 102 300 junk
started silenced 1 || fail "102 did not start before the junk request"
started silenced 2 && fail "the junk request started a sound"
gap=$(gap_between_requests silenced)
# It sounds from its own start until the request, at most; how much of
# that is heard depends on how soon the output started it.
most=$(awk -v g="$gap" -v l="$lead" 'BEGIN { print g - l + 0.05 }')
captured=$(field length "$("$probe" measure "$harness_work/silenced.raw")")
echo "102 silenced after $gap s: at most $most s, captured ${captured:-?} s"
awk -v c="${captured:-0}" -v m="$most" 'BEGIN { exit !(c > 0 && c <= m) }' ||
  fail "102 silenced after $gap s sounded for ${captured:-nothing} s"

# On the server: a request replaces the stream before it, so the probe
# never has two, and its stream is gone once the player says the sound has
# ended, while the probe still runs.
stdbuf -oL "$probe" play 102 300 101 >"$harness_work/streams.out" &
probe_pid=$!
harness_track "$probe_pid"
most=0 after_end=0 left_after_end=0
while process_alive "$probe_pid"; do
  streams=$(pactl list short sink-inputs | wc -l)
  (( streams > most )) && most=$streams
  if grep -q '^finished_ms ' "$harness_work/streams.out"; then
    after_end=$((after_end + 1))
    (( streams == 0 )) || left_after_end=$((left_after_end + 1))
  fi
  sleep 0.02
done
wait "$probe_pid" || fail "streams: the probe failed"
cat "$harness_work/streams.out"
echo "streams: at most $most at once; $left_after_end of $after_end looks after the end found one"
(( most == 1 )) || fail "the probe had $most streams at once on the server, not 1"
(( after_end >= 10 )) || fail "the probe ended too soon after its sound to look at the server"
(( left_after_end == 0 )) || fail "a stream stayed on the server after its sound had ended"

finish "every sound recorded whole, replaced and silenced as it should"
