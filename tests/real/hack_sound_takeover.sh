#!/usr/bin/env bash
# Three copies of the saver as hacks, each inside a stand-in for the
# daemon's window, as a daemon starts one a monitor on three monitors:
# they share the runtime folder, with it the single-copy lock, and one
# sound server, and their clocks agree. At the first stroke of eleven the
# copy that sends the sound is killed with SIGKILL, as a crash or the
# out-of-memory killer ends it. By the next stroke one of the other two
# has taken the lock over and sends the strokes that are left: exactly one
# of them, never both, never neither.
# Usage: hack_sound_takeover.sh VELMORA STAND_IN_HOST
set -uo pipefail
VELMORA=$1 STAND_IN_HOST=$2
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/saver_x_session.sh"
source "$(dirname "$0")/hack_session.sh"
require_commands import pactl

start_x_server 2100x500
write_settings "[settings]" "4=0"
start_sound_server

# Each copy's clock is the real one shifted by the same whole number of
# seconds, so that all three read 10:59:45 at one moment: time to start
# and draw before 11:00:00, and eleven strokes to follow.
start_real=$(date +%s)
offset=$(( $(date -u -d "$(date -u -d "@$start_real" +%F) 10:59:45" +%s) - start_real ))
eleven_real=$(( start_real + 15 ))

copies=()
for left in 0 700 1400; do
  start_host 640 480 "$left" 0
  start_saver_shifted "$offset" "copy$left" --window-id "$host_id"
  copies+=("$saver")
done
for i in 0 1 2; do
  wait_until_drawn $((i * 700)) 0 640 480 "${copies[$i]}" ||
    die "the copy ${copies[$i]} drew nothing in its window"
done
(( $(date +%s) < eleven_real )) || die "the copies were not all drawn before eleven on their clocks"

# sound_owners: the copies that own a sink input on the server now.
sound_owners() {
  pactl list sink-inputs 2>/dev/null |
    sed -n 's/.*application\.process\.id = "\([0-9]*\)".*/\1/p' | sort -u
}

# The first stroke's owner, looked for until two seconds past eleven.
owner=
while (( $(date +%s) < eleven_real + 2 )); do
  owner=$(sound_owners | head -n 1)
  [ -n "$owner" ] && break
  sleep 0.05
done
[ -n "$owner" ] || die "no copy sent the first stroke of eleven"
[[ " ${copies[*]} " == *" $owner "* ]] || die "the sound came from $owner, not from a copy"
kill -KILL "$owner"
killed_at=$(date +%s.%N)
wait "$owner" 2>/dev/null
echo "copies ${copies[*]}: $owner sent the first stroke and was killed"

# Who owns a sink input from then on, sampled through the strokes left.
streams="$harness_work/streams.txt"
: >"$streams"
for _ in $(seq 50); do
  sound_owners | sed "s/\$/ $(date +%s.%N)/" >>"$streams"
  sleep 0.1
done
taken=$(awk -v k="$owner" '$1 != k' "$streams")
senders=$(awk -v k="$owner" '$1 != k { print $1 }' "$streams" | sort -u | tr '\n' ' ')
senders=${senders% }
echo "after the kill, sound from: ${senders:-nobody}"

case "$(wc -w <<<"$senders")" in
  0) fail "no other copy took the sounds over from the killed one" ;;
  1) after=$(head -n 1 <<<"$taken" | awk -v k="$killed_at" '{ printf "%.1f", $2 - k }')
     echo "$senders owned a sink input $after s after the kill"
     awk -v a="$after" 'BEGIN { exit !(a < 2.5) }' ||
       fail "the copy $senders took the sounds over $after s after the kill, not at the next stroke" ;;
  *) fail "more than one copy sent sound after the kill: $senders" ;;
esac
process_alive "$owner" && fail "the killed copy $owner still runs"
for pid in "${copies[@]}"; do
  [ "$pid" = "$owner" ] || process_alive "$pid" || fail "the copy $pid ended by itself"
done
finish "the copy that sent the strokes was killed; one other copy took over at the next stroke"
