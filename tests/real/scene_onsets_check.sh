#!/bin/bash
# shellcheck disable=SC2317  # the case functions are called by name from the table
# The onset finder that the chime test relies on, run on recordings made
# with sox whose onsets are known: strokes that replace a ringing stroke,
# strokes mixed over a tail, attacks too close to count twice, and
# recordings that hold no onset at all.
#
# Usage: scene_onsets_check.sh RECORDING_ONSETS
set -o pipefail
finder=$(realpath "$1")
. "$(dirname "$0")/harness.sh"
require_commands sox

raw=(-r 44100 -c 1 -b 16 -e signed -t raw)
cd "$harness_work" || exit 1
sox -n "${raw[@]}" stroke.raw synth 3 pluck 440 vol 0.8
sox "${raw[@]}" stroke.raw "${raw[@]}" stroke_1s.raw trim 0 1

# Each case writes case.raw.
replaced_strokes() {
  sox -n "${raw[@]}" lead.raw trim 0 0.5
  cat lead.raw stroke_1s.raw stroke_1s.raw stroke.raw >case.raw
}
strokes_over_a_tail() {
  sox "${raw[@]}" stroke.raw "${raw[@]}" a.raw pad 0.2
  sox "${raw[@]}" stroke.raw "${raw[@]}" b.raw pad 1.2
  sox -m "${raw[@]}" a.raw "${raw[@]}" b.raw "${raw[@]}" case.raw
}
stroke_at_the_first_sample() {
  cp stroke.raw case.raw
}
attacks_100ms_apart() {
  sox "${raw[@]}" stroke.raw "${raw[@]}" a.raw pad 0.3
  sox "${raw[@]}" stroke.raw "${raw[@]}" b.raw pad 0.4
  sox -m "${raw[@]}" a.raw "${raw[@]}" b.raw "${raw[@]}" case.raw
}
silence() {
  sox -n "${raw[@]}" case.raw trim 0 2
}
quiet_hum() {
  sox -n "${raw[@]}" case.raw synth 2 sine 200 vol 0.02
}
slow_swell() {
  sox -n "${raw[@]}" case.raw synth 2 sine 300 vol 0.5 fade t 1.5 2 0
}

# case | expected onsets in seconds
cases=(
  "replaced_strokes|0.5 1.5 2.5"
  "strokes_over_a_tail|0.2 1.2"
  "stroke_at_the_first_sample|0.0"
  "attacks_100ms_apart|0.3"
  "silence|"
  "quiet_hum|"
  "slow_swell|"
)

for entry in "${cases[@]}"; do
  name=${entry%%|*}
  expected=${entry#*|}
  "$name"
  if ! output=$("$finder" case.raw); then
    fail "$name: the finder failed"
    continue
  fi
  found=$(echo "$output" | cut -d' ' -f1 | tr '\n' ' ')
  if awk -v e="$expected" -v f="$found" 'BEGIN {
        ne = split(e, ev, " "); nf = split(f, fv, " ");
        if (ne != nf) exit 1;
        for (i = 1; i <= ne; ++i) if (fv[i] - ev[i] > 0.005 || ev[i] - fv[i] > 0.005) exit 1;
        exit 0 }'; then
    echo "ok   $name: $found"
  else
    fail "$name: expected [$expected], found [$found]"
  fi
done
finish
