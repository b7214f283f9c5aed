#!/usr/bin/env bash
# The Windows program under Wine, where a user sees it: on an X server of its own with a
# window manager (tests/x11/run-on-x.sh starts both and runs this script), from the portable
# ZIP unpacked into a temporary folder, in the project's Wine prefix (code page 932, Japanese
# fonts of the host visible to Wine through fontconfig).
#   run-on-x.sh program-test.sh ZIP LINUX-QUILLMO WINE-DIR [PICTURE]
# Checks, each reported on one line:
#   start     Quillmo.exe FOLDER starts and its main window shows, titled "Quillmo"
#   menus     the menu bar's four menus open from their access keys (Alt+F, E, T, H) and
#             close on Escape
#   list      the folder given, on drive C:, is listed with its subtree: the list saved
#             through ファイル → 一覧を保存 holds every folder with its size and path
#   help      ヘルプ → ヘルプ opens readme.txt with the program the shell has for text files
#   explore   the pop-up menu's フォルダを開く opens the Explorer on the folder
#   options   OK in the options dialog writes quillmo.ini beside Quillmo.exe with the same
#             bytes as the Linux program writes for the same keys
#   end       ファイル → 終了 ends the program with status 0
# PICTURE, when given, is where a picture of the main window under Wine is saved.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
zip="$(realpath "$1")" linux_quillmo="$(realpath "$2")"
export QUILLMO_WINE_DIR="$(realpath -m "$3")"
picture="${4:+$(realpath -m "$4")}"
display="$DISPLAY"
# shellcheck source=../wine-env.sh
source "$here/../wine-env.sh"
export DISPLAY="$display"
# run-on-x.sh chooses Qt's X11 platform for Linux programs; the Windows Qt has its own.
unset QT_QPA_PLATFORM

failures=0
pass() { echo "PASS $1: $2"; }
fail() { echo "FAIL $1: $2"; failures=$((failures + 1)); }

work="$(mktemp -d "${TMPDIR:-/tmp}/quillmo-wine-program-XXXXXX")"
tree_name="quillmo-test-$$"
tree="$WINEPREFIX/drive_c/$tree_name"
program_pid=""
finish() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  wine_stop
  rm -rf "$work" "$tree"
}
trap finish EXIT

wine_start || { echo "FAIL start: Wine cannot run here"; exit 1; }
mkdir -p "$work/app"
unzip -q "$zip" -d "$work/app" || { echo "FAIL start: cannot unpack $zip"; exit 1; }
app="$(dirname "$(find "$work/app" -name Quillmo.exe | head -n1)")"
[ -f "$app/Quillmo.exe" ] || { echo "FAIL start: no Quillmo.exe in $zip"; exit 1; }

# A name code page 932 cannot hold (한): it reaches the program only through the wide
# command line.
top="データ한"
mkdir -p "$tree/$top/sub1" "$tree/$top/sub2/deep"
head -c 10 /dev/zero >"$tree/$top/top.bin"
head -c 1000 /dev/zero >"$tree/$top/sub1/a.bin"
head -c 200 /dev/zero >"$tree/$top/sub2/b.bin"
head -c 2345 /dev/zero >"$tree/$top/sub2/deep/c.bin"
win_top="C:\\$tree_name\\$top"

# The visible top-level windows whose name matches, one id a line.
windows_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null; }
wait_window() {  # NAME SECONDS: the first such window's id
  local i
  for ((i = 0; i < $2 * 10; i++)); do
    windows_named "$1" | head -n1 | grep . && return 0
    sleep 0.1
  done
  return 1
}
wait_gone() {  # NAME SECONDS
  local i
  for ((i = 0; i < $2 * 10; i++)); do
    windows_named "$1" | grep -q . || return 0
    sleep 0.1
  done
  return 1
}
# How many windows are visible on the screen (Wine shows a pop-up menu as a window of its own,
# and hides it again when the menu closes).
mapped_windows() { xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }
keys() { xdotool key --clearmodifiers "$@"; sleep 0.3; }
activate() { xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"; sleep 0.3; }

(cd "$app" && exec "$(wine_loader)" "$app/Quillmo.exe" "$win_top") </dev/null \
  >"$work/program.log" 2>&1 &
program_pid=$!
main="$(wait_window '^Quillmo$' 90)"
if [ -z "$main" ]; then
  fail start "no window titled Quillmo within 90 s"
  cat "$work/program.log"
  exit 1
fi
pass start "the main window shows, titled \"$(xdotool getwindowname "$main")\" ($(xwininfo -id "$main" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'))"
sleep 3  # the add of the folder given, and the window's first paint
if [ -n "$picture" ] && [ -x "$(dirname "$linux_quillmo")/quillmo_screenshot" ]; then
  "$(dirname "$linux_quillmo")/quillmo_screenshot" "$picture" "$main" >/dev/null 2>&1 &&
    echo "     (a picture of the window under Wine: $picture)"
fi

activate "$main"
before="$(mapped_windows)"
opened=()
for key in f e t h; do
  keys "alt+$key"
  open="$(mapped_windows)"
  keys Escape
  keys Escape
  # Opened on the key, and closed again by Escape.
  [ "$open" -gt "$before" ] && [ "$(mapped_windows)" -eq "$before" ] && opened+=("$key")
done
if [ "${#opened[@]}" -eq 4 ]; then
  pass menus "Alt+F, Alt+E, Alt+T and Alt+H each open a menu"
else
  fail menus "only Alt+${opened[*]:-nothing} opened a menu (of F E T H)"
fi

# ファイル → 一覧を保存, a path typed into the dialog's name field.
list_file="$tree/list.csv"
activate "$main"
keys alt+f
keys s
dialog="$(wait_window '^一覧を保存$' 20)"
if [ -z "$dialog" ]; then
  fail list "the save dialog did not open"
else
  activate "$dialog"
  xdotool type --delay 20 "C:\\$tree_name\\list.csv"
  keys Return
  for _ in $(seq 50); do [ -s "$list_file" ] && break; sleep 0.1; done
  expected="$(printf '%s\n' \
    "$top,3555,C:\\$tree_name\\$top" \
    "sub1,1000,C:\\$tree_name\\$top\\sub1" \
    "sub2,2545,C:\\$tree_name\\$top\\sub2" \
    "deep,2345,C:\\$tree_name\\$top\\sub2\\deep" | sort)"
  if [ ! -s "$list_file" ]; then
    fail list "no list was saved to C:\\$tree_name\\list.csv"
  else
    got="$(tail -n +2 "$list_file" | tr -d '\r' | sort)"
    header="$(head -n1 "$list_file" | tr -d '\r')"
    if [ "$got" = "$expected" ] && [ "$header" = $'\xef\xbb\xbf名前,サイズ(バイト),場所' ]; then
      pass list "$win_top listed with its 3 subfolders, sizes and paths"
    else
      fail list "the saved list differs: header '$header', rows:"$'\n'"$got"$'\n'"expected:"$'\n'"$expected"
    fi
  fi
fi

# ヘルプ → ヘルプ: the shell opens readme.txt by its file type. Wine's fresh prefix has no
# program for .txt files (Windows has Notepad), so the type is given Wine's Notepad first.
wine_run reg add 'HKCR\.txt' /ve /d txtfile /f </dev/null >/dev/null 2>&1
activate "$main"
keys alt+h
keys h
if wait_window '^readme\.txt - ' 20 >/dev/null; then
  pass help "ヘルプ opens readme.txt beside Quillmo.exe (\"$(windows_named '^readme\.txt - ' | head -n1 | xargs xdotool getwindowname)\")"
else
  fail help "no window showing readme.txt"
fi

# The pop-up's フォルダを開く on the first entry: the Explorer on that folder. The first row
# is clicked where the designed layout puts it.
activate "$main"
xdotool mousemove --window "$main" 40 160 click 1
sleep 0.3
xdotool mousemove --window "$main" 40 160 click 3
sleep 0.5
keys Down
keys Return
if wait_window "^$top\$" 20 >/dev/null; then
  pass explore "フォルダを開く shows $top in the Explorer"
else
  fail explore "no Explorer window on $top"
fi

# ツール → オプション, then a click on OK. The dialog has no default button and opens with the
# focus on キャンセル, so OK is clicked where the design puts it: its centre at 68.7 % of the
# dialog's width and 87.1 % of its height (4762 and 4717 of 6930 by 5415 twips, the history's
# row below the buttons included), the same on both systems (the forms are laid out in twips).
options_ok() {  # WINDOW: presses OK in the options dialog opened from it
  activate "$1"
  keys alt+t
  keys o
  local dialog width height
  dialog="$(wait_window '^Quillmo － オプション$' 20)" || return 1
  activate "$dialog"
  read -r width height < <(xwininfo -id "$dialog" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
  xdotool mousemove --window "$dialog" $((width * 687 / 1000)) $((height * 871 / 1000)) click 1
  wait_gone '^Quillmo － オプション$' 10
}
rm -f "$app/quillmo.ini"
if ! options_ok "$main"; then
  fail options "the options dialog did not open or did not close on OK"
elif [ ! -s "$app/quillmo.ini" ]; then
  fail options "no quillmo.ini beside Quillmo.exe after OK"
else
  # The Linux program, copied into a folder of its own, given the same keys.
  mkdir -p "$work/linux"
  cp "$linux_quillmo" "$work/linux/quillmo"
  (cd "$work/linux" && QT_QPA_PLATFORM=xcb exec ./quillmo) >"$work/linux.log" 2>&1 &
  linux_pid=$!
  linux_main=""
  for _ in $(seq 300); do
    linux_main="$(windows_named '^Quillmo$' | grep -v "^$main$" | head -n1)"
    [ -n "$linux_main" ] && break
    sleep 0.1
  done
  if [ -z "$linux_main" ] || ! options_ok "$linux_main" || [ ! -s "$work/linux/quillmo.ini" ]; then
    fail options "the Linux program's options dialog did not write its quillmo.ini"
  elif cmp -s "$app/quillmo.ini" "$work/linux/quillmo.ini"; then
    pass options "quillmo.ini beside Quillmo.exe, $(stat -c %s "$app/quillmo.ini") bytes, the same as the Linux program's"
  else
    fail options "quillmo.ini differs from the Linux program's:"$'\n'"$(diff <(od -c "$app/quillmo.ini") <(od -c "$work/linux/quillmo.ini"))"
  fi
  kill "$linux_pid" 2>/dev/null
  wait "$linux_pid" 2>/dev/null
fi

activate "$main"
keys alt+f
keys e
status=""
for _ in $(seq 100); do
  if ! kill -0 "$program_pid" 2>/dev/null; then
    wait "$program_pid"
    status=$?
    break
  fi
  sleep 0.1
done
program_pid=""
if [ "$status" = 0 ]; then
  pass end "ファイル → 終了 ends Quillmo.exe with status 0"
else
  fail end "Quillmo.exe did not end with status 0 (${status:-still running})"
fi
exit $((failures > 0))
