# Helpers for the scripts that run the saver on a real X server with a
# faked wall clock and, where sound matters, a private sound server.
# Source it; every process it starts is stopped again when the script exits,
# however it exits.
#
# The scripts run as root on a test machine and as ordinary users on
# developers' machines alike: nothing here needs privileges, and nothing
# touches the caller's own display, sound server or settings.

set -u

harness_work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-scene.XXXXXX")
harness_pids=()
harness_pulse=no
harness_failed=no

# True while the process runs; a zombie whose parent never reaps it counts
# as ended.
process_alive() {
  local state
  state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)
  [ -n "$state" ] && [ "$state" != Z ]
}

harness_cleanup() {
  local pid
  for pid in "${harness_pids[@]}"; do
    kill -TERM "$pid" 2>/dev/null
  done
  for pid in "${harness_pids[@]}"; do
    for _ in 1 2 3 4 5 6 7 8 9 10; do
      process_alive "$pid" || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  if [ "$harness_pulse" = yes ]; then
    pactl exit 2>/dev/null
    local pulse_pid
    pulse_pid=$(cat "$XDG_RUNTIME_DIR/pulse/pid" 2>/dev/null)
    if [ -n "$pulse_pid" ]; then
      for _ in 1 2 3 4 5 6 7 8 9 10; do
        process_alive "$pulse_pid" || break
        sleep 0.1
      done
      kill -KILL "$pulse_pid" 2>/dev/null
    fi
  fi
  if [ -n "${VELMORA_KEEP_TEST_FILES:-}" ]; then
    echo "test files kept in $harness_work"
  else
    rm -rf "$harness_work"
  fi
}
trap harness_cleanup EXIT
trap 'exit 130' INT TERM

# Remembers a background process so that the clean-up stops it.
harness_track() {
  harness_pids+=("$1")
}

fail() {
  echo "FAIL: $*"
  harness_failed=yes
}

finish() {
  if [ "$harness_failed" = yes ]; then
    exit 1
  fi
  echo "PASS"
  exit 0
}

require_commands() {
  local command
  for command in "$@"; do
    if ! command -v "$command" >/dev/null; then
      echo "missing command: $command"
      exit 1
    fi
  done
}

# ImageMagick's own convert: another program of that name may come first
# on PATH.
image_convert() {
  local real
  real=$(dpkg -L imagemagick-6.q16 2>/dev/null | grep '/bin/convert' | head -n 1)
  "${real:-convert}" "$@"
}

# Starts an X server of its own on a display nobody uses and exports
# DISPLAY. Xvfb picks the display number itself, so scripts running side by
# side never race for one.
start_x_server() {
  local size=$1
  local number_file="$harness_work/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
    3>"$number_file" 2>"$harness_work/xvfb.log" &
  harness_track $!
  for _ in $(seq 100); do
    if [ -s "$number_file" ] && grep -q '^[0-9]' "$number_file"; then
      DISPLAY=":$(head -n 1 "$number_file")"
      export DISPLAY
      if xdpyinfo >/dev/null 2>&1; then
        return 0
      fi
    fi
    sleep 0.1
  done
  echo "the X server did not start:"
  cat "$harness_work/xvfb.log"
  exit 1
}

# Starts a sound server private to this script with one null sink,
# test_sink, as its default. Its clients authenticate with a cookie under
# HOME, so make_home comes first and the saver finds the same cookie.
start_sound_server() {
  case "$HOME" in
    "$harness_work"/*) ;;
    *) echo "start_sound_server needs make_home first"; exit 1 ;;
  esac
  export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
  harness_pulse=yes
  pulseaudio -D --system=false --exit-idle-time=-1 --disallow-exit -n \
    --load="module-null-sink sink_name=test_sink rate=44100 channels=2" \
    --load=module-native-protocol-unix \
    --log-target="file:$XDG_RUNTIME_DIR/pa.log" 2>"$harness_work/pulse.err"
  for _ in $(seq 50); do
    if pactl info >/dev/null 2>&1; then
      pactl set-default-sink test_sink
      return 0
    fi
    sleep 0.1
  done
  echo "the sound server did not start:"
  cat "$harness_work/pulse.err" "$XDG_RUNTIME_DIR/pa.log" 2>/dev/null
  exit 1
}

# A home and a runtime folder of its own, so the saver reads the settings
# this script writes and nothing else. Arguments are key=value lines of the [settings] section.
make_home() {
  export HOME="$harness_work/home"
  export XDG_CONFIG_HOME="$HOME/.config"
  export XDG_RUNTIME_DIR="$harness_work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  mkdir -p "$XDG_CONFIG_HOME/velmora"
  {
    echo "[settings]"
    local line
    for line in "$@"; do
      echo "$line"
    done
  } >"$XDG_CONFIG_HOME/velmora/velmora.ini"
}

faketime_library() {
  dpkg -L libfaketime 2>/dev/null | grep '/libfaketime.so.1$' | head -n 1
}

# Starts the saver with the wall clock faked as FAKETIME describes; the
# monotonic clock stays real, so its timers keep real pace. The library is
# preloaded into the saver itself, so saver_pid is the saver's own. Local
# time is UTC, and the temporary folder (where a single-instance lock may
# live) is this script's own.
start_saver() {
  local program=$1 faked=$2
  local library
  library=$(faketime_library)
  if [ -z "$library" ]; then
    echo "libfaketime is not installed"
    exit 1
  fi
  mkdir -p "$harness_work/tmp"
  TZ=UTC TMPDIR="$harness_work/tmp" \
    LD_PRELOAD="$library" FAKETIME="$faked" FAKETIME_DONT_FAKE_MONOTONIC=1 \
    "$program" /s >"$harness_work/saver.log" 2>&1 &
  saver_pid=$!
  harness_track "$saver_pid"
}

saver_running() {
  process_alive "$saver_pid"
}

show_saver_log() {
  if [ -s "$harness_work/saver.log" ]; then
    echo "saver output:"
    sed 's/^/  /' "$harness_work/saver.log"
  fi
}

# The whole screen as an image file, pixel for pixel.
screenshot() {
  xwd -root -silent >"$1"
}
