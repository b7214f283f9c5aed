#!/usr/bin/env bash
# The package's control fields and the desktop's files in the unpacked root, checked with the
# desktop's own validators; the unpacked program's --version and --help.
#   check_files.sh DEB ROOT APP-ID VERSION
set -uo pipefail
deb="$1" root="$2" id="$3" version="$4"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

desktop="$root/usr/share/applications/$id.desktop"
metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $metainfo"
grep -qx 'Exec=quillmo %F' "$desktop" || fail "the desktop entry does not run quillmo %F"
grep -qx 'MimeType=inode/directory;' "$desktop" || fail "the desktop entry is not offered for folders"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry's icon is not $id"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo has no release $version"

grep -q '<svg' "$root/usr/share/icons/hicolor/scalable/apps/$id.svg" || fail "no scalable icon"
for page in usr/share/man/man1/quillmo.1.gz usr/share/man/ja/man1/quillmo.1.gz; do
  zcat "$root/$page" | grep -q '^\.TH QUILLMO 1' || fail "no manual page $page"
done

depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libsqlite3-0 libstdc++6 libc6; do
  grep -q "$lib (>=" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
recommends="$(dpkg-deb -f "$deb" Recommends)"
for p in fonts-ipafont-gothic fonts-noto-cjk xdg-utils qt6-translations-l10n qt6-wayland; do
  grep -qw "$p" <<<"$recommends" || fail "Recommends lacks $p: $recommends"
done

program="$root/usr/bin/quillmo"
# Debian's hardening: relocations read-only after start (relro, now), the stack protector and
# fortified functions in the program.
readelf -lW "$program" | grep -q GNU_RELRO || fail "the program has no read-only relocations"
readelf -dW "$program" | grep -Eq 'BIND_NOW|FLAGS_1.*NOW' || fail "the program binds lazily"
symbols="$(readelf --dyn-syms -W "$program")"
grep -q '__stack_chk_fail' <<<"$symbols" || fail "the program has no stack protector"
grep -Eq '__[a-z0-9_]+_chk(@|$| )' <<<"$(grep -v __stack_chk_fail <<<"$symbols")" ||
  fail "the program uses no fortified functions"
grep -q 'GNU General Public License' "$root/usr/share/doc/quillmo/copyright" ||
  fail "the copyright file grants no licence"
out="$(QT_QPA_PLATFORM=offscreen "$program" --version 2>/dev/null)"
[ "$out" = "Quillmo $version" ] || fail "--version printed: $out"
out="$(QT_QPA_PLATFORM=offscreen "$program" --help 2>/dev/null)"
grep -q -- '--version' <<<"$out" && grep -q 'バージョンを表示して終了します。' <<<"$out" &&
  grep -q 'フォルダ' <<<"$out" || fail "--help printed: $out"
QT_QPA_PLATFORM=offscreen "$program" --no-such-option >/dev/null 2>&1
[ $? -eq 1 ] || fail "an unknown option does not end with status 1"

[ "$failures" -eq 0 ] && echo "all package files checked"
exit $((failures > 0))
