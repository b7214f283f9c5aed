#!/usr/bin/env bash
# Fetches Debian's source package of Qt's base modules (qt6-base, the version of the host Qt
# tools) with apt's own source client, into the folder given. The deb-src entry of Debian's
# archive is given to apt privately: a sources file and a lists folder of this build's own,
# passed with -o options, so the system's sources and lists are never touched (nor apt's cache:
# no package cache is written). apt's downloads run as the caller, not as apt's own _apt user,
# who may not write into the caller's cache folder.
#   qt-source.sh DIR     leaves the unpacked source in DIR/qtbase (and the downloads in DIR)
set -euo pipefail
dir="$1"
version="$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)"
mkdir -p "$dir/apt/lists/partial" "$dir/apt/sources.list.d" "$dir/apt/cache/archives/partial"
cat >"$dir/apt/sources.list" <<LIST
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
LIST
apt_private=(-o "Dir::Etc::sourcelist=$dir/apt/sources.list"
             -o "Dir::Etc::sourceparts=$dir/apt/sources.list.d"
             -o "Dir::State::Lists=$dir/apt/lists"
             -o "Dir::Cache=$dir/apt/cache"
             -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache="
             -o "APT::Sandbox::User=$(id -un)")
apt-get "${apt_private[@]}" update -qq
cd "$dir"
# The exact version of the host tools when the archive still has it, else the archive's
# qt6-base of the same upstream version (only Debian's patches differ).
if ! apt-get "${apt_private[@]}" source --download-only -qq "qt6-base=$version"; then
  echo "qt6-base $version is not in the archive; taking the archive's qt6-base of the same upstream version"
  apt-get "${apt_private[@]}" source --download-only -qq qt6-base
fi
upstream="${version%%-*}"
orig="$(ls qt6-base_"$upstream".orig.tar.* | head -n1)"
[ -n "$orig" ] || { echo "no upstream tarball of qt6-base $upstream was fetched" >&2; exit 1; }
rm -rf qtbase.tmp && mkdir qtbase.tmp
tar -xf "$orig" -C qtbase.tmp --strip-components=1
rm -rf qtbase && mv qtbase.tmp qtbase
