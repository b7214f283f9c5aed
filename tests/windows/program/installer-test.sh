#!/usr/bin/env bash
# The Windows installer under Wine, run silently as an administrator's script would:
#   installer-test.sh SETUP-EXE ZIP WINE-DIR
# Checks, each reported on one line:
#   install    "SETUP /S /D=C:\..." installs the ZIP's files, a Start menu entry and an
#              uninstaller, and registers Quillmo among the installed programs
#   run        the installed Quillmo.exe lists a folder (--list, no window)
#   uninstall  "Uninstall.exe /S" takes the folder, the Start menu entry and the registration
#              away again
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
setup="$(realpath "$1")" zip="$(realpath "$2")"
export QUILLMO_WINE_DIR="$(realpath -m "$3")"
# shellcheck source=../wine-env.sh
source "$here/../wine-env.sh"

failures=0
pass() { echo "PASS $1: $2"; }
fail() { echo "FAIL $1: $2"; failures=$((failures + 1)); }
name="QuillmoSetupTest$$"
target="$WINEPREFIX/drive_c/$name"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quillmo"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillmo'
work="$(mktemp -d "${TMPDIR:-/tmp}/quillmo-wine-setup-XXXXXX")"
finish() {
  wine_stop
  rm -rf "$work" "$target"
}
trap finish EXIT
wine_start || { echo "FAIL install: Wine cannot run here"; exit 1; }

# What the ZIP holds, below its top folder, against what the installer put in place.
unzip -Z1 "$zip" | grep -v '/$' | sed 's|^[^/]*/||' | sort >"$work/zip-files"
wine_run "$setup" /S "/D=C:\\$name" </dev/null >"$work/setup.log" 2>&1
rc=$?
(cd "$target" 2>/dev/null && find . -type f | sed 's|^\./||' | grep -v '^Uninstall\.exe$' | sort) >"$work/installed"
if [ $rc -ne 0 ]; then
  fail install "the installer exited with $rc"
elif ! cmp -s "$work/zip-files" "$work/installed"; then
  fail install "the installed files differ from the ZIP's:"$'\n'"$(diff "$work/zip-files" "$work/installed")"
elif [ ! -f "$target/Uninstall.exe" ] || [ ! -f "$menu/Quillmo.lnk" ]; then
  fail install "no uninstaller or no Start menu entry"
elif ! wine_run reg query "$uninstall_key" </dev/null 2>/dev/null | grep -q 'DisplayName'; then
  fail install "Quillmo is not registered among the installed programs ($uninstall_key)"
else
  pass install "$(wc -l <"$work/installed") files in C:\\$name, the Start menu entry, the uninstaller, the registration"
fi

mkdir -p "$target/data/sub"
head -c 1234 /dev/zero >"$target/data/sub/f.bin"
listed="$(wine_run "$target/Quillmo.exe" --list "C:\\$name\\data" </dev/null 2>&1 | tr -d '\r')"
if [ "$listed" = $'data\t1234\tC:\\'"$name"$'\\data\nsub\t1234\tC:\\'"$name"$'\\data\\sub' ]; then
  pass run "the installed Quillmo.exe --list lists C:\\$name\\data and its subfolder"
else
  fail run "the installed Quillmo.exe --list printed:"$'\n'"$listed"
fi
rm -rf "$target/data"

# The uninstaller copies itself away and goes on from there: wait for it to finish.
wine_run "$target/Uninstall.exe" /S </dev/null >"$work/uninstall.log" 2>&1
for _ in $(seq 200); do [ -e "$target" ] || break; sleep 0.1; done
if [ -e "$target" ] || [ -e "$menu/Quillmo.lnk" ]; then
  fail uninstall "left behind: $(ls -A "$target" 2>/dev/null | tr '\n' ' ') $([ -e "$menu/Quillmo.lnk" ] && echo 'the Start menu entry')"
elif wine_run reg query "$uninstall_key" </dev/null >/dev/null 2>&1; then
  fail uninstall "Quillmo is still registered among the installed programs"
else
  pass uninstall "the folder, the Start menu entry and the registration are gone"
fi
exit $((failures > 0))
