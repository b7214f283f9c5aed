#!/usr/bin/env bash
# ctest's emulator for the Windows test programs: runs one under the project's Wine prefix
# with a temporary folder of its own (parallel test processes never share one).
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
: "${QUILLMO_WINE_DIR:?QUILLMO_WINE_DIR names the folder of the Wine prefix}"
source "$here/wine-env.sh"
# The first test process sets Wine up; the others wait for it (one server, one prefix).
mkdir -p "$QUILLMO_WINE_DIR"
exec 9>"$QUILLMO_WINE_DIR/start.lock"
flock 9
wine_start || exit 1
flock -u 9
exec 9>&-
temp="$(mktemp -d "${TMPDIR:-/tmp}/quillmo-wine-XXXXXX")"
trap 'rm -rf "$temp"' EXIT
# Windows programs see the Unix root as drive Z:. Wine sets TEMP and TMP from the prefix's
# registry, so the test programs take this one from QUILLMO_TEST_TEMP (tests/fixtures).
export QUILLMO_TEST_TEMP="Z:${temp//\//\\}"
# Wine's Recycle Bin is the freedesktop.org trash of $XDG_DATA_HOME: a test's own, never the
# user's.
export XDG_DATA_HOME="$temp/xdg-data"
mkdir -p "$XDG_DATA_HOME"
wine_run "$@" </dev/null
