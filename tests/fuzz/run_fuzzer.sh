#!/usr/bin/env bash
# Runs one libFuzzer target for the seconds given, from the corpus kept in
# the source tree. What it learns goes to a folder of its own, never into
# the kept corpus; an input that fails is shown in hex and the run fails.
# Usage: run_fuzzer.sh TARGET CORPUS_DIR SECONDS
set -euo pipefail
target=${1:?usage: $0 TARGET CORPUS_DIR SECONDS}
corpus=${2:?usage: $0 TARGET CORPUS_DIR SECONDS}
seconds=${3:?usage: $0 TARGET CORPUS_DIR SECONDS}
work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/learnt"
status=0
"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$work/" "$work/learnt" "$corpus" >"$work/log" 2>&1 || status=$?
tail -n 30 "$work/log"
for found in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
  [ -e "$found" ] || continue
  echo "--- $(basename "$found"):"
  od -A x -t x1z -v "$found" | head -n 64
done
exit "$status"
