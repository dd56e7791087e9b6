# Helpers for the scripts that run the built program against real servers:
# an X server, a sound server, real input. Source it first. It gives the
# script a work folder and a home of its own; every process started through
# it, or given to harness_track, is stopped again when the script exits,
# however it exits; the work folder goes too, unless VELMORA_KEEP_TEST_FILES
# is set. When the script fails, the logs it was told about are shown.
#
# The scripts run as root on a test machine and as ordinary users on
# developers' machines alike: nothing here needs privileges, and nothing
# touches the caller's own display, sound server or settings. Everything
# here also works under `set -e`, which some scripts use.

set -u
# One stream, in order, for whoever reads the output; a message sent to
# standard error still shows from inside a command substitution.
exec 2>&1

harness_work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-$(basename "$0" .sh).XXXXXX")
harness_pids=()
harness_logs=()
harness_failed=no

# True while the process runs; a zombie whose parent never reaps it counts
# as ended. The state follows the command name, which may hold spaces.
process_alive() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}

# Remembers a background process so that the clean-up stops it.
harness_track() {
  harness_pids+=("$1")
}

# Stops the processes given: SIGTERM first, SIGKILL for any still there a
# second later; collects the ones that are this shell's children.
stop_processes() {
  local pid
  for pid in "$@"; do
    kill -TERM "$pid" 2>/dev/null || true
  done
  for pid in "$@"; do
    for _ in 1 2 3 4 5 6 7 8 9 10; do
      process_alive "$pid" || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}

# Files worth reading when the script fails: shown, if not empty, as it
# ends.
show_on_failure() {
  local file known
  for file in "$@"; do
    for known in "${harness_logs[@]}"; do
      [ "$known" != "$file" ] || continue 2
    done
    harness_logs+=("$file")
  done
}

show_log() {
  if [ -s "$1" ]; then
    echo "--- $(basename "$1"):"
    sed 's/^/  /' "$1"
  fi
}

harness_cleanup() {
  local status=$?
  set +e
  stop_processes "${harness_pids[@]}"
  if [ "$status" != 0 ] || [ "$harness_failed" = yes ]; then
    local log
    for log in "${harness_logs[@]}"; do
      show_log "$log" >&2
    done
  fi
  if [ -n "${VELMORA_KEEP_TEST_FILES:-}" ]; then
    echo "test files kept in $harness_work"
  else
    rm -rf "$harness_work"
  fi
  return "$status"
}
trap harness_cleanup EXIT
trap 'exit 130' INT TERM

# Records a failed check; the script goes on with its next one.
fail() {
  echo "FAIL: $*" >&2
  harness_failed=yes
}

# A failure the script cannot go on after.
die() {
  fail "$@"
  exit 1
}

# Ends the script: status 1 if a check failed, else "PASS" with the summary
# given, and status 0.
finish() {
  if [ "$harness_failed" = yes ]; then
    exit 1
  fi
  echo "PASS${1:+: $1}"
  exit 0
}

# A command a test needs is part of its set-up: its absence is a failure,
# never a reason to skip.
require_commands() {
  local command missing=no
  for command in "$@"; do
    if ! command -v "$command" >/dev/null; then
      fail "$command is not installed, and this test needs it"
      missing=yes
    fi
  done
  [ "$missing" = no ] || exit 1
}

# imagemagick TOOL ARGUMENTS...: runs ImageMagick's own TOOL (convert,
# compare...): another program of that name may come first on PATH.
imagemagick() {
  local tool=$1 listing own
  shift
  listing=$(dpkg -L imagemagick-6.q16 2>/dev/null) || listing=
  if ! own=$(grep -m 1 "/bin/$tool-im6\.q16\$" <<<"$listing"); then
    fail "ImageMagick's own $tool is not installed (package imagemagick-6.q16)"
    return 127
  fi
  "$own" "$@"
}

# start_tracked NAME COMMAND [ARGUMENTS...]: runs COMMAND in the
# background with its standard output in NAME.out and its standard error in
# NAME.err in the work folder, both shown if the script fails; sets
# tracked_pid.
start_tracked() {
  local name=$1
  shift
  "$@" >"$harness_work/$name.out" 2>"$harness_work/$name.err" &
  tracked_pid=$!
  harness_track "$tracked_pid"
  show_on_failure "$harness_work/$name.out" "$harness_work/$name.err"
}

# wait_for_exit PID SECONDS: waits for the process to end and sets
# exit_status to its status; false, with exit_status "running", if it still
# runs after SECONDS. (Not in a subshell: only this shell can collect its
# children.)
wait_for_exit() {
  local pid=$1
  for _ in $(seq $(($2 * 10))); do
    process_alive "$pid" || break
    sleep 0.1
  done
  if process_alive "$pid"; then
    exit_status=running
    return 1
  fi
  exit_status=0
  wait "$pid" || exit_status=$?
}

# A home, a runtime folder and a temporary folder of the script's own: the
# program reads only the settings the script writes, and its single-instance
# lock is the script's alone. settings_file is where the program keeps its
# settings.
export HOME="$harness_work/home"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_RUNTIME_DIR="$harness_work/runtime"
export TMPDIR="$harness_work/tmp"
mkdir -p "$XDG_CONFIG_HOME" "$TMPDIR"
mkdir -m 700 "$XDG_RUNTIME_DIR"
settings_file="$XDG_CONFIG_HOME/velmora/velmora.ini"

# write_settings LINE...: the settings file, line by line.
write_settings() {
  mkdir -p "$(dirname "$settings_file")"
  printf '%s\n' "$@" >"$settings_file"
}

# start_x_server SIZE [FOLDER]: an X server of the script's own, SIZE
# (WIDTHxHEIGHT) at 24 bits, no window manager; exports DISPLAY and drops
# what would send Qt elsewhere, and sets x_server_pid. Xvfb picks the
# display number itself, so scripts running side by side never race for
# one. With FOLDER the server also keeps its screen in FOLDER/Xvfb_screen0,
# an xwd image that, unlike a screenshot, has the pointer drawn in. The
# array x_server_options, if set, adds options of Xvfb's own.
start_x_server() {
  local size=$1 number_file="$harness_work/display" frame_buffer=()
  require_commands Xvfb xdpyinfo
  if [ $# -ge 2 ]; then
    mkdir -p "$2"
    frame_buffer=(-fbdir "$2")
  fi
  Xvfb -displayfd 3 -screen 0 "${size}x24" "${frame_buffer[@]}" \
    ${x_server_options[@]+"${x_server_options[@]}"} -nolisten tcp -noreset \
    3>"$number_file" 2>"$harness_work/xvfb.log" &
  x_server_pid=$!
  harness_track "$x_server_pid"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM XSCREENSAVER_WINDOW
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
  show_log "$harness_work/xvfb.log"
  die "the X server did not start"
}

# wait_for_window TITLE PID: waits up to ten seconds for a visible window
# whose title matches the regular expression TITLE and sets window_id;
# false if none shows, or if the process PID ends first.
wait_for_window() {
  window_id=
  for _ in $(seq 100); do
    window_id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
    if [ -n "$window_id" ]; then
      return 0
    fi
    process_alive "$2" || break
    sleep 0.1
  done
  return 1
}

# Logs every window mapped on the screen from now on in maps.log in the
# work folder.
watch_maps() {
  require_commands xev stdbuf
  stdbuf -oL xev -root -event substructure >"$harness_work/maps.log" 2>"$harness_work/xev.err" &
  harness_track $!
  sleep 0.5
}

maps_seen() {
  grep -c '^MapNotify event' "$harness_work/maps.log" || true
}

# A sound server private to the script with one null sink, test_sink, as
# its default. PULSE_SERVER names it, so no client reaches another one; its
# clients authenticate with a cookie under the script's HOME.
#
# Server and clients pass audio over the socket, never through shared
# memory: with other sound servers and their clients on the machine, a
# client's memfd pool could fail to register ("previously registered memfd
# SHM ID"), and the server then dropped that client's audio unheard. The
# server asks for real-time scheduling (granted to root, ignored otherwise)
# so that a busy machine does not starve the null sink's clock.
start_sound_server() {
  require_commands pulseaudio pactl
  unset PULSE_SINK
  export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
  export PULSE_CLIENTCONFIG="$harness_work/pulse-client.conf"
  printf '%s\n' "autospawn = no" "enable-shm = no" "enable-memfd = no" >"$PULSE_CLIENTCONFIG"
  local log="$harness_work/pulse.log" ready=no
  pulseaudio -D --system=false --exit-idle-time=-1 --disallow-exit -n \
    --disable-shm=yes --enable-memfd=no --realtime=yes --high-priority=yes \
    --load="module-null-sink sink_name=test_sink rate=44100 channels=2" \
    --load=module-native-protocol-unix \
    --log-target="file:$log" 2>"$harness_work/pulse.err" || true
  for _ in $(seq 100); do
    if pactl info >/dev/null 2>&1; then
      ready=yes
      break
    fi
    sleep 0.1
  done
  # The server refuses "pactl exit" (--disallow-exit): the clean-up stops
  # it by its pid.
  if [ -s "$XDG_RUNTIME_DIR/pulse/pid" ]; then
    harness_track "$(cat "$XDG_RUNTIME_DIR/pulse/pid")"
  fi
  show_on_failure "$harness_work/pulse.err" "$log"
  [ "$ready" = yes ] || die "the sound server did not start"
  pactl set-default-sink test_sink || die "the sound server has no test_sink"
}
