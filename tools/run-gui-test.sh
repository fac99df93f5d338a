#!/usr/bin/env bash
# Runs one gui test program on a virtual X display (Xvfb, 1280x1024, 24 bits)
# with the environment the real hosts expect: X11 through GTK, no
# accessibility bus, no sound device, a temporary profile folder.
# Screenshots go to VL_SCREENSHOT_DIR when it is set.
#   run-gui-test.sh [--wm] <program> [arguments]
# --wm starts a small window manager (openbox) on the display first and sets
# VL_WINDOW_MANAGER for the program, whose tests then wait for it.
set -euo pipefail
export GDK_BACKEND=x11 NO_AT_BRIDGE=1 SDL_AUDIODRIVER=dummy
# No pauses after the computer's reports in `vl`: the tests wait on the
# boxes and windows, not on the time a player gets to read.
export VL_NO_PAUSES=1
if ! command -v Xvfb >/dev/null; then
  echo "Xvfb is missing (Debian package xvfb; tools/test.sh installs it)" >&2
  exit 1
fi
wm=""
if [ "${1:-}" = "--wm" ]; then
  shift
  if ! command -v openbox >/dev/null; then
    echo "openbox is missing (Debian package openbox; tools/test.sh installs it)" >&2
    exit 1
  fi
  wm=openbox
fi

profile=$(mktemp -d)
export VL_CONFIG_DIR="$profile"
xvfb="" wm_pid=""
cleanup() {
  [ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$profile"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number once it takes
# connections: gui tests start side by side without racing for a display
# number, and nothing waits a fixed time for the server.
mkfifo "$profile/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$profile/display" >"$profile/xvfb.log" 2>&1 &
xvfb=$!
if ! read -r -t 60 number <"$profile/display"; then
  echo "Xvfb did not start:" >&2
  cat "$profile/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$number"

if [ -n "$wm" ]; then
  export VL_WINDOW_MANAGER=openbox
  # openbox keeps its settings in the temporary home, away from the user's.
  HOME="$profile" openbox --sm-disable >/dev/null 2>&1 &
  wm_pid=$!
fi
status=0
"$@" || status=$?
exit $status
