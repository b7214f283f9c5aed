#!/usr/bin/env bash
# The Debian source package (debian/) as a distribution builds it: the source tree copied to a
# scratch folder (what git tracks and what it would add), built by dpkg-buildpackage, and the
# result checked with lintian and, unpacked, by check_files.sh.
#   build_source_package.sh SOURCE-DIR WORK-DIR APP-ID VERSION
set -euo pipefail
source="$1" work="$2" id="$3" version="$4"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
rm -rf "$work"
mkdir -p "$work/quillmo-$version"
(cd "$source" && git ls-files -z --cached --others --exclude-standard |
   while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
   xargs -0 cp --parents -P -t "$work/quillmo-$version")

cd "$work/quillmo-$version"
# Eight jobs at most: the machine is shared.
DEB_BUILD_OPTIONS="parallel=8 nocheck" dpkg-buildpackage -us -uc -b >"$work/build.log" 2>&1 || {
  tail -40 "$work/build.log" >&2; echo "dpkg-buildpackage failed (log: $work/build.log)" >&2; exit 1; }
cd "$work"
deb="$(ls "$work"/quillmo_"$version"_*.deb)"
changes="$(ls "$work"/quillmo_"$version"_*.changes)"
echo "built $deb"

lintian --fail-on error,warning "$changes"
mkdir -p "$work/root"
dpkg-deb -x "$deb" "$work/root"
"$here/check_files.sh" "$deb" "$work/root" "$id" "$version"
