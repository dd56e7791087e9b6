# Helpers for the scripts that run the saver as a hack, inside a window
# made for it: a stand-in for the daemon's window, and the check that the
# scene is laid out for a window of a given size. Source it after
# harness.sh and saver_x_session.sh, with STAND_IN_HOST, SCENE_PLACES and
# MARKER_PLACE_CHECK set to the programs' paths.

require_commands xwd

# start_host WIDTH HEIGHT [X Y]: a stand-in for the daemon's window; sets
# host_id and host_pid. Ending host_pid destroys the window.
start_host() {
  local name="host$((++hosts_started))"
  start_tracked "$name" "$STAND_IN_HOST" "$@"
  host_pid=$tracked_pid
  for _ in $(seq 50); do
    host_id=$(head -n 1 "$harness_work/$name.out")
    [ -n "$host_id" ] && return 0
    sleep 0.1
  done
  die "the stand-in host window did not start"
}
hosts_started=0

# markers_in_place WIDTH HEIGHT HH:MM:SS LEFT TOP: waits up to ten seconds
# for a screenshot that has the hand markers of HH:MM:SS where the scene
# puts them in a window of WIDTH x HEIGHT at LEFT, TOP on the screen; false
# if none has. The checker's last report is in places.txt.
markers_in_place() {
  local places
  places=$("$SCENE_PLACES" "$@") || die "no places for a window of $1 x $2"
  for _ in $(seq 40); do
    sleep 0.25
    screenshot "$harness_work/shot.xwd"
    imagemagick convert "$harness_work/shot.xwd" "$harness_work/shot.png"
    # shellcheck disable=SC2086
    if QT_QPA_PLATFORM=offscreen "$MARKER_PLACE_CHECK" "$harness_work/shot.png" $places \
        >"$harness_work/places.txt" 2>&1; then
      return 0
    fi
  done
  cat "$harness_work/places.txt"
  return 1
}

# scene_box LEFT TOP WIDTH HEIGHT: of the last screenshot, the box around
# everything that is not black inside that rectangle, as ImageMagick's trim
# gives it: "WxH+X+Y" relative to the rectangle.
scene_box() {
  imagemagick convert "$harness_work/shot.png" -crop "$3x$4+$1+$2" +repage -fuzz 2% -trim \
    -format '%wx%h%O' info:
}

# wait_until_drawn LEFT TOP WIDTH HEIGHT PID: waits up to ten seconds for
# the scene in the window of WIDTH x HEIGHT at LEFT, TOP; false if it does
# not come, or PID ends. Needs ImageMagick's import.
wait_until_drawn() {
  local box
  for _ in $(seq 40); do
    import -window root "$harness_work/shot.png"
    box=$(scene_box "$1" "$2" "$3" "$4")
    [ "${box%%x*}" -gt 100 ] 2>/dev/null && return 0
    process_alive "$5" || break
    sleep 0.25
  done
  return 1
}
