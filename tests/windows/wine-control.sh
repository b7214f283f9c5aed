#!/usr/bin/env bash
# Starts or stops the Windows tests' Wine server: ctest runs "start" before the first Windows
# test and "stop" after the last (the wine fixture in tests/CoreTests.cmake).
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/wine-env.sh"
case "${1:-}" in
  start)
    mkdir -p "$QUILLMO_WINE_DIR"
    exec 9>"$QUILLMO_WINE_DIR/start.lock"
    flock 9
    wine_start
    rc=$?
    flock -u 9
    exit $rc
    ;;
  stop) wine_stop ;;
  *) echo "usage: wine-control.sh start|stop" >&2; exit 2 ;;
esac
