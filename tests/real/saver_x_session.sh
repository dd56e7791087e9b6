# Helpers for the scripts that run the saver itself on the X server of
# harness.sh: started with the program's own arguments, with its wall clock
# faked where time matters, and found on the screen. Source it after
# harness.sh, with VELMORA set to the program's path.

require_commands xdotool

# start_saver NAME ARGUMENTS...: starts the program; what it writes lands
# in NAME.out and NAME.err in the work folder, its pid in $saver.
start_saver() {
  local name=$1
  shift
  start_tracked "$name" "$VELMORA" "$@"
  saver=$tracked_pid
}

# start_saver_at CLOCK NAME ARGUMENTS...: start_saver with the saver's wall
# clock as libfaketime's FAKETIME=CLOCK describes, its local time that of
# the zone in saver_zone (UTC unless the script sets it). The monotonic
# clock stays real, so its timers keep real pace. The library is preloaded
# into the saver itself (env hands over its own process), so $saver is the
# saver's own pid.
saver_zone=UTC
start_saver_at() {
  local clock=$1 name=$2 listing library
  shift 2
  listing=$(dpkg -L libfaketime 2>/dev/null) || listing=
  library=$(grep -m 1 '/libfaketime\.so\.1$' <<<"$listing") ||
    die "libfaketime is not installed (package libfaketime)"
  start_tracked "$name" env TZ="$saver_zone" LD_PRELOAD="$library" FAKETIME="$clock" \
    FAKETIME_DONT_FAKE_MONOTONIC=1 "$VELMORA" "$@"
  saver=$tracked_pid
}

# start_saver_shifted SECONDS NAME ARGUMENTS...: start_saver_at with the
# saver's wall clock SECONDS (a whole number, either sign) ahead of the
# real one. libfaketime reads "+N" and "-N"; it ignores "+-N" and would
# leave the clock real.
start_saver_shifted() {
  local seconds=$1
  shift
  if ((seconds < 0)); then
    start_saver_at "$seconds" "$@"
  else
    start_saver_at "+$seconds" "$@"
  fi
}

# at_scale FACTOR: the desktop's scale as X desktops set it, in the X
# resources' Xft.dpi (96 a unit), for every program started after it.
at_scale() {
  require_commands xrdb
  echo "Xft.dpi: $((96 * $1))" | xrdb -merge || die "cannot set Xft.dpi"
}

# Waits for the saver window to show and sets saver_wid; a script cannot go
# on without it.
wait_for_saver_window() {
  wait_for_window '^Form1$' "$saver" || die "no saver window appeared"
  saver_wid=$window_id
}

# The whole screen as an xwd image file, pixel for pixel, the pointer left
# out.
screenshot() {
  xwd -root -silent >"$1"
}

# pointer_pixels FOLDER: how many pixels of the 48 x 48 square around the
# pointer differ between the screen as the X server holds it in FOLDER
# (start_x_server's second argument) and a screenshot, which leaves the
# pointer out: 0 when no pointer shows.
pointer_pixels() {
  local x y
  eval "$(xdotool getmouselocation --shell | grep -E '^(X|Y)=')"
  x=$((X - 24)) y=$((Y - 24))
  sleep 0.3
  imagemagick convert "xwd:$1/Xvfb_screen0" -crop "48x48+$x+$y" +repage "$harness_work/held.png"
  import -window root -crop "48x48+$x+$y" +repage "$harness_work/shot.png"
  imagemagick compare -metric AE "$harness_work/held.png" "$harness_work/shot.png" null: 2>&1 |
    cut -d' ' -f1 || true
}

# The mouth frames' box on a 1024 x 768 screen, in pixels, as ImageMagick's
# -crop takes it (mouthLeft 5363, mouthTop 590, 3315 x 2235 design twips at
# sceneScale 1.2037617, 15 twips a pixel), cut a pixel inside on every side
# so that neighbouring pixels never count.
mouth_box_1024x768=$(awk 'BEGIN {
  s = 1.2037617; l = 5363 / 15; t = 590 / 15;
  r = (5363 + s * 3315) / 15; b = (590 + s * 2235) / 15;
  x = int(l) + 1; y = int(t) + 1; w = int(r) - x; h = int(b) - y;
  printf "%dx%d+%d+%d", w, h, x, y }')
