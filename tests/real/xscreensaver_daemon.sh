# Helpers for the scripts that run the saver under a real XScreenSaver
# daemon. The daemon refuses to start hacks as root, so it runs as a
# throwaway user that the script creates and removes again with everything
# of it (its processes, its home): such a script needs root, and is meant
# for a throwaway machine such as CI's. Without root it is skipped (status
# 77). Source it after harness.sh, with VELMORA set to the program's path.
#
# Everything the daemon and its hacks see lies in the work folder: the
# user's home with its ~/.xscreensaver, its runtime folder (sound server,
# the saver's lock), and a copy of the program the user may run.

if [ "$(id -u)" != 0 ]; then
  echo "SKIP: the daemon runs hacks only for a user this script would have to create"
  exit 77
fi
require_commands xscreensaver xscreensaver-command useradd userdel runuser

xss_user="velmora-xss-$$"
xss_home="$harness_work/xss-home"
xss_runtime="$harness_work/xss-runtime"
xss_log="$harness_work/xscreensaver.log"
xss_bin="$harness_work/bin"

# Stops every process of the throwaway user, by pid, then removes the user.
xss_remove_user() {
  local pids pid
  id "$xss_user" >/dev/null 2>&1 || return 0
  for _ in 1 2 3; do
    pids=$(ps -o pid= -u "$xss_user" 2>/dev/null) || pids=
    [ -n "$pids" ] || break
    # shellcheck disable=SC2086
    stop_processes $pids
  done
  userdel -r "$xss_user" 2>/dev/null || userdel -f -r "$xss_user" 2>/dev/null
  id "$xss_user" >/dev/null 2>&1 && echo "the throwaway user $xss_user could not be removed" >&2
  return 0
}

xss_cleanup() {
  local status=$?
  set +e
  xss_remove_user
  (exit "$status")
  harness_cleanup
}
trap xss_cleanup EXIT

chmod 711 "$harness_work"
useradd -m -d "$xss_home" -s /bin/bash "$xss_user" || die "cannot create the user $xss_user"
mkdir -m 700 "$xss_runtime"
chown "$xss_user:" "$xss_runtime"
mkdir -m 755 "$xss_bin"
# The build folder may be closed to other users: the user runs a copy,
# with the sound module beside it, where the program looks first.
install -m 755 "$VELMORA" "$xss_bin/velmora"
install -m 644 "$(dirname "$VELMORA")/velmora-sound.so" "$xss_bin/velmora-sound.so"
touch "$xss_log"
show_on_failure "$xss_log"

# The sanitizers' options of a sanitizer build reach the hacks too.
xss_sanitizer_options=()
for option in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
  [ -n "${!option:-}" ] && xss_sanitizer_options+=("$option=${!option}")
done

# as_xss_user COMMAND...: COMMAND as the throwaway user, in the daemon's
# environment.
as_xss_user() {
  runuser -u "$xss_user" -- env -i HOME="$xss_home" USER="$xss_user" LOGNAME="$xss_user" \
    PATH=/usr/bin:/bin DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$xss_runtime" \
    PULSE_SERVER="unix:$xss_runtime/pulse/native" PULSE_CLIENTCONFIG="$xss_runtime/pulse-client.conf" \
    "${xss_sanitizer_options[@]}" "$@"
}

# xss_sound_server: a sound server of the user's with one null sink,
# test_sink, its default; the hacks reach it through the daemon's
# environment. As with harness.sh's server, audio goes over the socket,
# never through shared memory that other servers on the machine share.
xss_sound_server() {
  local log="$xss_runtime/pulse.log"
  require_commands pulseaudio pactl
  printf '%s\n' "autospawn = no" "enable-shm = no" "enable-memfd = no" \
    >"$xss_runtime/pulse-client.conf"
  chmod 644 "$xss_runtime/pulse-client.conf"
  as_xss_user pulseaudio -D --system=false --exit-idle-time=-1 --disallow-exit -n \
    --disable-shm=yes --enable-memfd=no \
    --load="module-null-sink sink_name=test_sink rate=44100 channels=2" \
    --load=module-native-protocol-unix --log-target="file:$log" ||
    die "the user's sound server did not start"
  for _ in $(seq 100); do
    as_xss_user pactl info >/dev/null 2>&1 && break
    sleep 0.1
  done
  as_xss_user pactl set-default-sink test_sink || die "the user's sound server has no test_sink"
}

# xss_settings PROGRAM_LINE: the user's ~/.xscreensaver, running that one
# command as its only hack; nothing fades, locks or cycles.
xss_settings() {
  cat >"$xss_home/.xscreensaver" <<SETTINGS
timeout:	0:30:00
cycle:		0:00:00
lock:		False
fade:		False
unfade:		False
splash:		False
dpmsEnabled:	False
mode:		one
selected:	0
programs:	$1 \\n\\
SETTINGS
  chown "$xss_user:" "$xss_home/.xscreensaver"
}

# The program's command line with the clock libfaketime reads from the file
# given (FAKETIME's own forms: a fixed "2026-12-22 10:35:20", or a running
# "@..."), in UTC; the monotonic clock stays real.
faked_clock_command() {
  local listing library
  listing=$(dpkg -L libfaketime 2>/dev/null) || listing=
  library=$(grep -m 1 '/libfaketime\.so\.1$' <<<"$listing") ||
    die "libfaketime is not installed (package libfaketime)"
  [ -e "$1" ] || : >"$1"
  chmod 644 "$1"
  echo "env TZ=UTC LD_PRELOAD=$library FAKETIME_TIMESTAMP_FILE=$1 FAKETIME_DONT_FAKE_MONOTONIC=1"
}

# xss_start_daemon: the daemon on $DISPLAY, logging verbosely to
# xscreensaver.log; waits until it answers.
xss_start_daemon() {
  as_xss_user xscreensaver -no-splash -verbose >>"$xss_log" 2>&1 &
  harness_track $!
  for _ in $(seq 100); do
    as_xss_user xscreensaver-command -version >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  die "the daemon did not start"
}

xss_command() {
  as_xss_user xscreensaver-command "$@" >/dev/null 2>&1 || fail "xscreensaver-command $* failed"
}

# The pids of the hacks the daemon has started so far, in order (its
# helpers run in no window).
xss_forked_pids() {
  grep -o 'forked ".*" in pid [0-9]* on window' "$xss_log" | grep -o '[0-9]* on window$' |
    cut -d' ' -f1 || true
}

# xss_wait_for_forks N: waits up to ten seconds until the daemon has
# started N hacks in all, and sets hack_pids to them.
xss_wait_for_forks() {
  for _ in $(seq 100); do
    mapfile -t hack_pids < <(xss_forked_pids)
    [ "${#hack_pids[@]}" -ge "$1" ] && return 0
    sleep 0.1
  done
  die "the daemon started ${#hack_pids[@]} hacks, not $1"
}

# Whether a process still runs, for any user.
running_pids() {
  local pid alive=()
  for pid in "$@"; do
    process_alive "$pid" && alive+=("$pid")
  done
  echo "${alive[*]}"
}

# xss_user_settings LINE...: the saver's settings file in the user's home.
xss_user_settings() {
  mkdir -p "$xss_home/.config/velmora"
  printf '%s\n' "$@" >"$xss_home/.config/velmora/velmora.ini"
  chown -R "$xss_user:" "$xss_home/.config"
}

# The pids of the user's processes running the program (not the ones that
# have ended and wait for the daemon to collect them).
xss_saver_pids() {
  ps -o pid=,stat=,comm= -u "$xss_user" 2>/dev/null |
    awk '$3 == "velmora" && $2 !~ /^Z/ { print $1 }'
}
