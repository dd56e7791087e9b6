#!/bin/bash
# With no audio server at all, play requests return at once without a
# sound, and the program goes on and ends normally.
#
# Usage: sound_no_server.sh SOUND_PROBE
set -euo pipefail
probe=${1:?usage: $0 SOUND_PROBE}
source "$(dirname "$0")/harness.sh"
require_commands pactl timeout

# Nothing answers here, and no client may start a server of its own.
export PULSE_SERVER=unix:$harness_work/no-server
mkdir -m 700 "$HOME/.config/pulse"
echo "autospawn = no" >"$HOME/.config/pulse/client.conf"
export QT_QPA_PLATFORM=offscreen

if pactl info >/dev/null 2>&1; then
  die "an audio server answers; this check needs none"
fi

# A generous bound: the request must not wait for a server; this is no
# measure of its speed.
longest_call_ms=1000

for requests in "101" "102" "103" "102 100 101"; do
  # shellcheck disable=SC2086 # the requests are separate arguments
  if ! out=$(timeout 20 "$probe" play $requests 2>&1); then
    fail "play $requests: the probe failed or hung"
  fi
  echo "$out"
  grep -q '^request .* started true ' <<<"$out" &&
    fail "play $requests: a sound started without a server"
  grep -q '^check .*FAILED' <<<"$out" && fail "play $requests: a probe check failed"
  while read -r ms; do
    awk -v ms="$ms" -v most="$longest_call_ms" 'BEGIN { exit !(ms <= most) }' ||
      fail "play $requests: a request took $ms ms"
  done < <(awk '/^request / { for (i = 1; i < NF; ++i) if ($i == "call_ms") print $(i + 1) }' <<<"$out")
done

finish "every play request without a server returned at once, silent"
