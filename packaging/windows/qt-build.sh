#!/usr/bin/env bash
# Cross-builds the Qt modules the Windows program needs (Core, Gui, Widgets, the Windows
# platform plugin and the Windows style) from Debian's qt6-base source with the project's
# mingw-w64 toolchain, against the host's Qt tools (moc, rcc, uic of qt6-base-dev-tools), and
# installs them into a cache outside the tree. A stamp of the recipe (this script, the source
# fetch and the toolchain file, without their comments) sits in the installed prefix: an
# unchanged recipe finds the stamp and builds nothing.
#   qt-build.sh PREFIX   (./dev windows passes ~/.cache/quillmo/qt-6.4.2-mingw)
# QUILLMO_JOBS sets the build's parallelism (8 when unset).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
prefix="$1"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
jobs="${QUILLMO_JOBS:-8}"

# The recipe's lines without its comments: a comment changes no build.
stamp="$(cat "$here/qt-build.sh" "$here/qt-source.sh" "$toolchain" | grep -v '^[[:space:]]*#' |
         sha256sum | cut -c1-16)"
if [ "$(cat "$prefix/quillmo-recipe" 2>/dev/null)" = "$stamp" ]; then
  echo "Qt for Windows: up to date in $prefix (recipe $stamp)"
  exit 0
fi

work="$prefix.work"
began=$SECONDS
echo "Qt for Windows: fetching Debian's qt6-base source"
rm -rf "$work"
mkdir -p "$work"
"$here/qt-source.sh" "$work"

# Qt's bundled libraries where Debian's repack keeps them (zlib, pcre2, libpng, harfbuzz,
# double-conversion, md4c), never the mingw root's; off what the program does not use or the
# repack removed: the Wacom tablet support needs wintab.h (src/3rdparty/wintab, removed), the
# SQL drivers' sqlite is removed too, and D-Bus, networking, printing are not used. OpenGL stays:
# the Windows platform plugin does not build without it (its windows refer to the GL context).
# Without Direct2D, Qt's DirectWrite font database (directwrite3) is not built either, and the
# platform plugin must not ask for it; Qt 6.4 draws with GDI's fonts by default anyway.
features=(
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_freetype=OFF -DFEATURE_freetype=OFF -DFEATURE_fontconfig=OFF
  -DFEATURE_tabletevent=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_network=OFF
  -DFEATURE_vulkan=OFF -DFEATURE_printsupport=OFF -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_testlib=OFF -DFEATURE_xml=OFF -DFEATURE_icu=OFF
  -DFEATURE_jpeg=OFF
)
echo "Qt for Windows: configuring"
cmake -S "$work/qtbase" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQT_QMAKE_TARGET_MKSPEC=win32-g++ \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  "${features[@]}" >"$work/configure.log" 2>&1 ||
  { tail -n 40 "$work/configure.log" >&2; echo "Qt for Windows: configuring failed ($work/configure.log)" >&2; exit 1; }
echo "Qt for Windows: building with $jobs jobs"
cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 ||
  { grep -m10 'error:' "$work/build.log" >&2 || tail -n 40 "$work/build.log" >&2
    echo "Qt for Windows: the build failed ($work/build.log)" >&2; exit 1; }
rm -rf "$prefix"
cmake --install "$work/build" >"$work/install.log" 2>&1
echo "$stamp" >"$prefix/quillmo-recipe"
rm -rf "$work"
echo "Qt for Windows: built into $prefix in $((SECONDS - began)) s"
