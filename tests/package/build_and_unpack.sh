#!/usr/bin/env bash
# Makes the Debian package from an already built tree and unpacks it into a fresh root.
#   build_and_unpack.sh BUILD-DIR DEB ROOT
set -euo pipefail
build="$1" deb="$2" root="$3"
rm -f "$deb"
(cd "$build" && cpack -G DEB --config CPackConfig.cmake >/dev/null)
test -f "$deb" || { echo "cpack wrote no $deb" >&2; exit 1; }
rm -rf "$root"
mkdir -p "$root"
dpkg-deb -x "$deb" "$root"
echo "unpacked $deb into $root"
