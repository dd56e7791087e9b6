#!/bin/bash
# The sound server killed (SIGKILL) under a player that has played, and
# started again on the same socket, as an update or a crash of PulseAudio
# or PipeWire does: a request while it is down is dropped at once and the
# player goes on; the next request after it is back is heard on the new
# server. Twice: after an outage of some ten seconds, and after a restart
# at once.
#
# Usage: sound_server_restart.sh SOUND_PROBE RECORDING_ONSETS
# With VELMORA_KEEP_TEST_FILES set, the recordings are left in the work
# folder.
set -uo pipefail
probe=$(realpath "${1:?usage: $0 SOUND_PROBE RECORDING_ONSETS}")
finder=$(realpath "${2:?usage: $0 SOUND_PROBE RECORDING_ONSETS}")
source "$(dirname "$0")/harness.sh"
require_commands parec pactl stdbuf
start_sound_server
cd "$harness_work" || exit 1

# Generous: a dropped request must not wait for a server, but this is no
# measure of its speed.
longest_call_ms=1000

kill_sound_server() {
  local pid
  pid=$(cat "$XDG_RUNTIME_DIR/pulse/pid") || die "the sound server left no pid file"
  kill -KILL "$pid"
  for _ in $(seq 100); do
    process_alive "$pid" || break
    sleep 0.05
  done
  process_alive "$pid" && die "the sound server outlived SIGKILL"
  # A killed server leaves its pid file behind. Until the zombie is
  # collected, the new server would take it for a daemon still running.
  rm -f "$XDG_RUNTIME_DIR/pulse/pid"
  echo "sound server $pid killed"
}

# start_recording NAME: records the sink's monitor into NAME.raw.
start_recording() {
  parec --device=test_sink.monitor --rate=44100 --channels=1 \
    --format=s16le --latency-msec=10 >"$1.raw" 2>"$1.err" &
  recorder=$!
  harness_track "$recorder"
  show_on_failure "$harness_work/$1.err"
  # Without this the null sink may not feed the monitor for its first
  # seconds, and the start of the recording is lost.
  pactl suspend-sink test_sink 1
  pactl suspend-sink test_sink 0
}

# wait_for_request N: waits until the probe has printed its Nth request.
wait_for_request() {
  for _ in $(seq 400); do
    grep -q "^request $1 " probe.out && return 0
    process_alive "$probe_pid" || break
    sleep 0.05
  done
  die "the probe did not make request $1"
}

# The probe must not run ahead of the script: each step below has to be
# done before the request that follows it.
not_yet() {
  if grep -q "^request $1 " probe.out; then
    die "request $1 came before the script was ready for it; the machine is too slow for this timing"
  fi
}

request_line() { grep "^request $1 " probe.out; }

call_ms() {
  awk -v n="$1" '$1 == "request" && $2 == n {
    for (i = 3; i < NF; ++i) if ($i == "call_ms") print $(i + 1) }' probe.out
}

# onsets_in NAME: the onsets recording_onsets finds in NAME.raw.
onsets_in() {
  "$finder" "$1.raw" >"$1.onsets" || die "recording_onsets failed on $1.raw"
  echo "$1: onsets (s, peak): $(tr '\n' ';' <"$1.onsets")" >&2
  wc -l <"$1.onsets"
}

# Request 1 plays on the first server; 2 comes while no server runs; 3
# after the server has been back for 3 s; 4 4 s after the next restart.
stdbuf -oL "$probe" play 101 3000 101 10000 101 6000 101 >probe.out 2>probe.err &
probe_pid=$!
harness_track "$probe_pid"
show_on_failure "$harness_work/probe.out" "$harness_work/probe.err"

wait_for_request 1
sleep 1
kill_sound_server

wait_for_request 2
sleep 6.5
not_yet 3
start_sound_server
start_recording after_outage
not_yet 3

wait_for_request 3
sleep 2.5
stop_processes "$recorder"
kill_sound_server
start_sound_server
start_recording after_restart
not_yet 4

wait_for_request 4
sleep 2.5
stop_processes "$recorder"

if ! wait_for_exit "$probe_pid" 20; then
  die "the probe did not end after its last request"
fi
cat probe.out
[ "$exit_status" = 0 ] || fail "the probe ended with status $exit_status"
grep -q '^check .*FAILED' probe.out && fail "a probe check failed"

grep -q ' started true ' <<<"$(request_line 1)" || fail "request 1 did not start on the first server"
grep -q ' started false ' <<<"$(request_line 2)" || fail "request 2, with no server, did not return false"
awk -v ms="$(call_ms 2)" -v most="$longest_call_ms" 'BEGIN { exit !(ms != "" && ms <= most) }' ||
  fail "request 2, with no server, took $(call_ms 2) ms"
grep -q ' started true ' <<<"$(request_line 3)" || fail "request 3 did not start after the outage"
grep -q ' started true ' <<<"$(request_line 4)" || fail "request 4 did not start after the restart"

heard=$(onsets_in after_outage)
[ "$heard" = 1 ] || fail "after the outage the recording holds $heard strokes, not 1"
heard=$(onsets_in after_restart)
[ "$heard" = 1 ] || fail "after the restart the recording holds $heard strokes, not 1"

finish "a request while the server was down was dropped, and the next ones were heard on the new server"
