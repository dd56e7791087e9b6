#!/bin/bash
# Ok killed at any moment: the built program's "/c", SIGKILLed a few
# milliseconds after the Return that clicks Ok, many times. Each run
# toggles all five boxes, so Ok stores the opposite of every switch: after
# the kill the file holds the five switches from before or the five new
# ones, never some of each. A killed writer may leave its half-made new
# file beside the settings, but never more than that one, and the next
# Ok takes it away. The moments are drawn at random from a seed that is
# printed; VELMORA_KILL_SEED=<seed> draws them again.
# Usage: settings_kill_after_ok.sh PROGRAM [RUNS]

set -o pipefail
VELMORA=${1:?usage: $0 PROGRAM [RUNS]}
runs=${2:-200}
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/options_dialog_lib.sh"
folder=$(dirname "$settings_file")
start_x_server 1024x768

seed=${VELMORA_KILL_SEED:-$SRANDOM}
RANDOM=$seed
echo "seed: $seed"

all_off="1=0 2=0 3=0 4=0 5=0"
all_on="1=1 2=1 3=1 4=1 5=1"
write_settings "[settings]" "1=0" "2=0" "3=0" "4=0" "5=0"

# New files of a writer, finished or not, as this program names them and
# as a plain rename beside the file would.
temporaries() {
  find "$folder" -maxdepth 1 -type f \( -name '.velmora.ini.??????' -o -name 'velmora.ini.??????' \) |
    grep -vx '.*\.lock' | wc -l
}

# Seconds from sending the Return to the kill, spread evenly on a log scale
# from 0.1 ms to 100 ms: on a fast machine and a slow one alike, some kills
# fall before the moment Ok stores the switches, some around it, some after.
kill_delay() {
  awk -v step=$((RANDOM % 100)) 'BEGIN { printf "%.4f", 0.0001 * 1000 ^ (step / 100) }'
}

old=0 new=0 mixed=0 leaving=0
for run in $(seq "$runs"); do
  before=$(stored_switches)
  if [ "$before" = "$all_off" ]; then toggled=$all_on; else toggled=$all_off; fi
  start_program /c
  if ! wait_for_dialog; then
    fail "run $run: no dialog appeared"
    break
  fi
  # The focus starts on Check1: each box toggled, then Ok.
  type_keys space Tab space Tab space Tab space Tab space
  delay=$(kill_delay)
  xdotool key Return &
  sleep "$delay"
  kill -KILL "$program_pid" 2>/dev/null
  wait $!
  # (Not a word from the shell about the job it killed.)
  wait_for_exit "$program_pid" 10 2>/dev/null || fail "run $run: the program outlived SIGKILL"

  after=$(stored_switches)
  if [ "$after" = "$before" ]; then
    old=$((old + 1))
  elif [ "$after" = "$toggled" ]; then
    new=$((new + 1))
  else
    mixed=$((mixed + 1))
    fail "run $run, killed $delay s after the Return: the file holds '$after', from '$before'"
  fi
  left=$(temporaries)
  [ "$left" -le 1 ] || fail "run $run: $left new files left beside the settings"
  [ "$left" = 0 ] || leaving=$((leaving + 1))
done
echo "after $runs kills: $old held the old switches, $new the new ones, $mixed a mixture;" \
  "$leaving runs ended with a new file beside the settings"
# The kills fell on both sides of the moment Ok stores the switches, so
# they fell around it too.
[ "$old" -gt 0 ] && [ "$new" -gt 0 ] ||
  fail "the kills never fell on both sides of the write: $old old, $new new"

start_program /c
wait_for_dialog || die "no dialog appeared for the last Ok"
type_keys Return
wait_for_exit "$program_pid" 10 && [ "$exit_status" = 0 ] || fail "the last Ok ended with $exit_status"
[ "$(temporaries)" = 0 ] ||
  fail "the last Ok left new files beside the settings: $(ls -A "$folder" | tr '\n' ' ')"
finish "$runs kills of Ok: the old switches or the new ones, every time"
