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
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
export VL_CONFIG_DIR="$profile"
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is missing (Debian package xvfb; tools/test.sh installs it)" >&2
  exit 1
fi
if [ "${1:-}" = "--wm" ]; then
  shift
  if ! command -v openbox >/dev/null; then
    echo "openbox is missing (Debian package openbox; tools/test.sh installs it)" >&2
    exit 1
  fi
  export VL_WINDOW_MANAGER=openbox
  # openbox keeps its settings in the temporary home, away from the user's.
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash -c \
    'HOME="$VL_CONFIG_DIR" openbox --sm-disable >/dev/null 2>&1 & wm=$!; "$@"; status=$?; kill $wm 2>/dev/null; exit $status' \
    run-gui-test "$@"
fi
xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
