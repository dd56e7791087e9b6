# Shared steps of the start-up and leaving tests: a private X server, the
# program started and watched on it, and what the screen shows.
# Source it after setting VELMORA to the program's path.
set -euo pipefail

work=$(mktemp -d)
started=()

cleanup() {
  for pid in "${started[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for f in "$work"/*.err; do
    [[ -s "$f" ]] && { echo "--- $(basename "$f"):" >&2; cat "$f" >&2; }
  done
  exit 1
}

need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit 77; }
  done
}

# ImageMagick's own tools: a stand-in named convert may come first on PATH.
magick_tool() { dpkg -L imagemagick-6.q16 2>/dev/null | grep "bin/$1-im6.q16\$" | head -n 1; }

# A 1024 x 768 X server on a free display, no window manager, its screen
# also kept in a file (with the pointer drawn in, unlike a screenshot).
start_x() {
  need Xvfb xdotool xev xwininfo import
  mkdir -p "$work/fb" "$work/runtime" "$work/config" "$work/home"
  chmod 700 "$work/runtime"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -fbdir "$work/fb" -nolisten tcp \
    3>"$work/display" 2>"$work/xvfb.log" &
  started+=($!)
  for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
  [[ -s "$work/display" ]] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n 1 "$work/display")"
  export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home" XDG_CONFIG_HOME="$work/config"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM XSCREENSAVER_WINDOW
}

# Logs every window mapped on the screen from now on.
watch_maps() {
  xev -root -event substructure >"$work/maps.log" 2>/dev/null &
  started+=($!)
  sleep 0.5
}
maps_seen() { grep -c '^MapNotify event' "$work/maps.log" || true; }

# start_saver NAME ARGS...: starts the program; its pid lands in $saver.
start_saver() {
  local name=$1
  shift
  "$VELMORA" "$@" >"$work/$name.out" 2>"$work/$name.err" &
  saver=$!
  started+=("$saver")
}

alive() { kill -0 "$1" 2>/dev/null; }

# wait_exit PID SECONDS: waits for the process to end and sets status to
# its exit status, or to "running" if it is still there after SECONDS.
# (Not in a subshell: only this shell can collect its children.)
wait_exit() {
  local pid=$1
  for _ in $(seq $(($2 * 10))); do
    alive "$pid" || break
    sleep 0.1
  done
  if alive "$pid"; then status=running; return; fi
  status=0
  wait "$pid" || status=$?
}

# The saver window's id once it is on the screen.
saver_window() {
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -n 1 || true)
    [[ -n "$id" ]] && break
    sleep 0.1
  done
  [[ -n "$id" ]] || fail "no saver window appeared"
  echo "$id"
}

# How many pixels of the 48 x 48 square around the pointer differ between
# the screen as the X server holds it and a screenshot, which leaves the
# pointer out: 0 when no pointer shows.
pointer_pixels() {
  local x y
  eval "$(xdotool getmouselocation --shell | grep -E '^(X|Y)=')"
  x=$((X - 24)) y=$((Y - 24))
  sleep 0.3
  "$(magick_tool convert)" "xwd:$work/fb/Xvfb_screen0" -crop "48x48+$x+$y" +repage "$work/held.png"
  import -window root -crop "48x48+$x+$y" +repage "$work/shot.png"
  "$(magick_tool compare)" -metric AE "$work/held.png" "$work/shot.png" null: 2>&1 | cut -d' ' -f1 || true
}
