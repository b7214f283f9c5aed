#!/bin/sh
# Runs a test program on an X server of its own with a window manager: Xvfb, and openbox (or
# the window manager QUILLMO_TEST_WM names). Each run picks a free display (-displayfd), so
# parallel runs and other users' servers never collide. Listing the tests needs no display.
#
# Exit code 77 (the tests' skip code) with a message when Xvfb is missing or cannot start;
# a missing or failing window manager is a failure.
case " $* " in
  *" --gtest_list_tests "*) QT_QPA_PLATFORM=offscreen exec "$@" ;;
esac

wm="${QUILLMO_TEST_WM:-openbox}"
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIPPED: Xvfb is not installed, the tests on an X server did not run"
  exit 77
fi
for tool in "$wm" xprop xwininfo xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "FAILED: $tool is not installed (./dev test installs what the tests need)"
    exit 1
  fi
done

dir="$(mktemp -d)"
xvfb_pid=""
wm_pid=""
finish() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$dir"
}
trap finish EXIT

# The screen's size and depth; QUILLMO_TEST_XVFB_ARGS adds arguments (e.g. -dpi 192).
# shellcheck disable=SC2086
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp ${QUILLMO_TEST_XVFB_ARGS:-} \
  3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
xvfb_pid=$!
i=0
while [ ! -s "$dir/display" ]; do
  if ! kill -0 "$xvfb_pid" 2>/dev/null || [ $i -ge 100 ]; then
    echo "SKIPPED: Xvfb could not start, the tests on an X server did not run:"
    tail -n 5 "$dir/xvfb.log"
    exit 77
  fi
  sleep 0.1
  i=$((i + 1))
done
DISPLAY=":$(head -n 1 "$dir/display")"
export DISPLAY

"$wm" >"$dir/wm.log" 2>&1 &
wm_pid=$!
# The window manager is in charge once it has named itself on the root window.
i=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
  if ! kill -0 "$wm_pid" 2>/dev/null || [ $i -ge 100 ]; then
    echo "FAILED: the window manager $wm did not start on $DISPLAY:"
    tail -n 5 "$dir/wm.log"
    exit 1
  fi
  sleep 0.1
  i=$((i + 1))
done

QT_QPA_PLATFORM=xcb "$@"
rc=$?
exit $rc
