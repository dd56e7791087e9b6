# Helpers for the scripts that need two monitors on one X server: one
# 3200 x 1080 screen split by RandR into A, 1920 x 1080 at 0, 0 (the
# primary one), and B, 1280 x 1024 at 1920, 0; the strip under B belongs
# to no monitor. Source it after harness.sh.

require_commands xrandr

# start_two_monitors: the X server of harness.sh, split in two.
start_two_monitors() {
  start_x_server 3200x1080
  # Naming the output replaces the monitor RandR made for the whole screen.
  xrandr --setmonitor A 1920/508x1080/286+0+0 screen || die "cannot make monitor A"
  xrandr --setmonitor B 1280/338x1024/271+1920+0 none || die "cannot make monitor B"
  xrandr --listmonitors
}
