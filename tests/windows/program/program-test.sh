#!/usr/bin/env bash
# The Windows program under Wine, where a user sees it: on an X server of its own with a
# window manager (tests/x11/run-on-x.sh starts both and runs this script), from the portable
# ZIP unpacked into a temporary folder, in the project's Wine prefix (code page 932, Japanese
# fonts of the host visible to Wine through fontconfig).
#   run-on-x.sh program-test.sh ZIP LINUX-QUILLMO WINE-DIR [PICTURE]
# Checks, each reported on one line:
#   icon      Quillmo.exe holds an icon resource (a group icon and its images), which Explorer
#             shows
#   console   --version prints on the console Quillmo.exe was started from, as a console
#             starts a window program (no standard handles: stand-ins/ConsoleLaunch.cpp), and
#             into the file cmd redirects it to
#   start     Quillmo.exe FOLDER starts and its main window shows, titled "Quillmo"
#   menus     the menu bar's four menus open from their access keys (Alt+F, E, T, H) and
#             close on Escape
#   list      the folder given, on drive C:, is listed with its subtree: the list saved
#             through ファイル → 一覧を保存 holds every folder with its size and path
#   help      ヘルプ → ヘルプ opens readme.txt with the program the shell has for text files
#   explore   the pop-up menu's フォルダを開く opens the Explorer on the folder
#   sysinfo   the about dialog's ｼｽﾃﾑ情報 starts the program the registry's MSINFO PATH value
#             names (stand-ins/RecordStart.cpp), then, without the value, the MSINFO32.EXE in
#             the folder of the Shared Tools Location value, then, with neither, says in a
#             message box titled Quillmo that the tool cannot be used
#   options   OK in the options dialog writes quillmo.ini beside Quillmo.exe with the same
#             bytes as the Linux program writes for the same keys
#   delete    編集 → フォルダを削除 on a listed subfolder, answered はい, removes it from the disk
#             and the list and leaves its sibling as it was
#   trash     編集 → ごみ箱へ移動 on another, answered はい, moves it into the trash of the Unix
#             desktop (Wine's Recycle Bin: XDG_DATA_HOME/Trash, here in a home of the test's
#             own), with the record of its place, and out of the list
#   attribute ツール → フォルダ属性の変更 with 隠しフォルダ ticked and OK sets the folder's hidden
#             bit and no other, as attrib shows it
#   picker    ファイル → フォルダ追加 with a path typed into Qt's folder dialog lists that folder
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

# The stand-ins, built for Windows from their sources beside this script.
for stand_in in ConsoleLaunch RecordStart; do
  x86_64-w64-mingw32-g++-posix -O1 -municode -static -o "$work/$stand_in.exe" \
    "$here/stand-ins/$stand_in.cpp" ||
    { echo "FAIL start: cannot build the stand-in $stand_in"; exit 1; }
done

# The resource directory as objdump shows it: the top level's types (3 an icon image, 14 a
# group icon), each with the number of its entries on the next line.
resources="$(x86_64-w64-mingw32-objdump -p "$app/Quillmo.exe" | sed -n '/The .rsrc Resource Directory/,$p')"
images="$(awk '/^[0-9a-f]+   Entry: ID: 0x000003,/ {getline; match($0, /IDs: [0-9]+/); print substr($0, RSTART + 5, RLENGTH - 5); exit}' <<<"$resources")"
if grep -Eq '^[0-9a-f]+   Entry: ID: 0x00000e,' <<<"$resources" && [ "${images:-0}" -ge 1 ]; then
  pass icon "Quillmo.exe holds a group icon of $images images"
else
  fail icon "Quillmo.exe has no icon resource:"$'\n'"$resources"
fi

# The version on a console: run under script(1), the Wine process has a console on a
# terminal, which Quillmo.exe must join to print; of the terminal's control sequences, a
# move to the right reads as the space it skips, the others are dropped.
cp "$work/ConsoleLaunch.exe" "$app/"
console_out="$(cd "$app" && timeout 60 script -qec "$(wine_loader) ConsoleLaunch.exe Quillmo.exe --version" /dev/null </dev/null |
  sed 's/\x1b\[[0-9]*C/ /g; s/\x1b\[[0-9;?]*[A-Za-z]//g' | tr -d '\r')"
(cd "$app" && rm -f version.txt &&
  timeout 60 "$(wine_loader)" cmd /c "Quillmo.exe --version > version.txt" </dev/null >/dev/null 2>&1)
redirected="$(tr -d '\r' <"$app/version.txt" 2>/dev/null)"
if grep -qx 'Quillmo 1.0.0' <<<"$console_out" && [ "$redirected" = 'Quillmo 1.0.0' ]; then
  pass console "--version prints \"Quillmo 1.0.0\" on the console it was started from and into cmd's redirection"
else
  fail console "--version printed '$console_out' on the console and '$redirected' into the redirection"
fi
rm -f "$app/ConsoleLaunch.exe" "$app/version.txt"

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

# A home of its own: the trash the shell moves folders to is the Unix desktop's, under
# XDG_DATA_HOME (on the file system of the tree, so the move is a rename).
home="$work/home"
mkdir -p "$home/.local/share"
(cd "$app" && HOME="$home" XDG_DATA_HOME="$home/.local/share" \
  exec "$(wine_loader)" "$app/Quillmo.exe" "$win_top") </dev/null >"$work/program.log" 2>&1 &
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

# ヘルプ → ﾊﾞｰｼﾞｮﾝ情報, then ｼｽﾃﾑ情報 (Alt+S) with the registry as each case sets it.
msinfo_key='HKLM\SOFTWARE\Microsoft\Shared Tools\MSINFO'
location_key='HKLM\SOFTWARE\Microsoft\Shared Tools Location'
tools="$tree/tools"
mkdir -p "$tools/folder"
cp "$work/RecordStart.exe" "$tools/standin.exe"
cp "$work/RecordStart.exe" "$tools/folder/MSINFO32.EXE"
registry() { wine_run reg "$@" </dev/null >/dev/null 2>&1; }
sysinfo_press() {  # presses ｼｽﾃﾑ情報 in the about dialog, opened anew
  activate "$main"
  keys alt+h
  keys a
  local about
  about="$(wait_window '^Quillmoのﾊﾞｰｼﾞｮﾝ情報$' 20)" || return 1
  activate "$about"
  keys alt+s
  echo "$about"
}
sysinfo_close() {  # ABOUT: closes the about dialog
  activate "$1"
  keys Escape
  wait_gone '^Quillmoのﾊﾞｰｼﾞｮﾝ情報$' 10
}
wait_file() { local i; for ((i = 0; i < 100; i++)); do [ -s "$1" ] && return 0; sleep 0.1; done; return 1; }
sysinfo_failures=()
registry add "$msinfo_key" /v PATH /d "C:\\$tree_name\\tools\\standin.exe" /f
registry delete "$location_key" /v MSINFO /f
if about="$(sysinfo_press)" && wait_file "$tools/standin.exe.started"; then
  sysinfo_close "$about"
else
  sysinfo_failures+=("the MSINFO PATH value's program was not started")
  [ -n "${about:-}" ] && sysinfo_close "$about"
fi
registry delete "$msinfo_key" /v PATH /f
registry add "$location_key" /v MSINFO /d "C:\\$tree_name\\tools\\folder" /f
if about="$(sysinfo_press)" && wait_file "$tools/folder/MSINFO32.EXE.started"; then
  sysinfo_close "$about"
else
  sysinfo_failures+=("MSINFO32.EXE in the Shared Tools Location folder was not started")
  [ -n "${about:-}" ] && sysinfo_close "$about"
fi
registry delete "$location_key" /v MSINFO /f
rm -f "$tools"/standin.exe.started "$tools"/folder/*.started
box=""
if about="$(sysinfo_press)"; then
  for _ in $(seq 100); do
    box="$(windows_named '^Quillmo$' | grep -v "^$main$" | head -n1)"
    [ -n "$box" ] && break
    sleep 0.1
  done
  if [ -z "$box" ]; then
    sysinfo_failures+=("without the values no message box titled Quillmo appeared")
  elif ! xprop -id "$box" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$about")"; then
    sysinfo_failures+=("the window titled Quillmo is not the about dialog's message box")
  elif compgen -G "$tools/*.started" >/dev/null || compgen -G "$tools/folder/*.started" >/dev/null; then
    sysinfo_failures+=("without the values a stand-in was started anyway")
  fi
  [ -n "$box" ] && { activate "$box"; keys Return; }
  sysinfo_close "$about"
else
  sysinfo_failures+=("the about dialog did not open")
fi
if [ "${#sysinfo_failures[@]}" -eq 0 ]; then
  pass sysinfo "ｼｽﾃﾑ情報 starts the registry's MSINFO PATH, then Shared Tools Location's MSINFO32.EXE, and without either shows the message box"
else
  fail sysinfo "$(IFS=';'; echo "${sysinfo_failures[*]}")"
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

# The list as the window has it now, saved through ファイル → 一覧を保存 into C:\TREE\NAME:
# its rows without the header, in the list's order.
save_list() {  # NAME
  activate "$main"
  keys alt+f
  keys s
  local dialog
  dialog="$(wait_window '^一覧を保存$' 20)" || return 1
  activate "$dialog"
  xdotool type --delay 20 "C:\\$tree_name\\$1"
  keys Return
  wait_file "$tree/$1" || return 1
  sleep 0.2
  tail -n +2 "$tree/$1" | tr -d '\r'
}
# Selects the entry of the Windows path given, alone: a click on the first row, then Down to
# the entry's row in ROWS (the saved list's).
select_entry() {  # PATH ROWS
  local row
  row="$(cut -d, -f3- <<<"$2" | grep -nxF "$1" | cut -d: -f1)"
  [ -n "$row" ] || return 1
  activate "$main"
  xdotool mousemove --window "$main" 40 160 click 1
  sleep 0.3
  local i
  for ((i = 1; i < row; i++)); do keys Down; done
}
listed() { cut -d, -f3- <<<"$1" | grep -qxF "$2"; }
# answer_command NAME MENU ITEM TITLE WHAT ANSWER...: opens the menu's command (its key and the
# item's), waits for the window titled TITLE, runs ANSWER in it and waits for it to close; fails
# check NAME ("no WHAT titled TITLE") with status 1 when the window does not show.
answer_command() {
  local name="$1" menu="$2" item="$3" title="$4" what="$5" window
  shift 5
  keys "$menu"
  keys "$item"
  if ! window="$(wait_window "^$title\$" 20)"; then
    fail "$name" "no $what titled $title"
    return 1
  fi
  activate "$window"
  "$@"
  wait_gone "^$title\$" 10
}
# Waits (5 s at most) for PATH to leave the disk.
wait_absent() { for _ in $(seq 50); do [ -e "$1" ] || break; sleep 0.1; done; }

# 編集 → フォルダを削除 on sub1, answered はい (Alt+Y; the focus starts on いいえ).
rows="$(save_list list-1.csv)"
if ! select_entry "$win_top\\sub1" "$rows"; then
  fail delete "sub1 is not in the list saved before the deletion:"$'\n'"$rows"
else
  if answer_command delete alt+e d 選択フォルダの削除 confirmation keys alt+y; then
    wait_absent "$tree/$top/sub1"
    rows="$(save_list list-2.csv)"
    if [ -e "$tree/$top/sub1" ]; then
      fail delete "sub1 is still on disk after はい"
    elif [ "$(stat -c %s "$tree/$top/sub2/deep/c.bin" 2>/dev/null)" != 2345 ] ||
      [ "$(stat -c %s "$tree/$top/sub2/b.bin" 2>/dev/null)" != 200 ]; then
      fail delete "the sibling sub2 was touched by the deletion of sub1"
    elif listed "$rows" "$win_top\\sub1" || ! listed "$rows" "$win_top\\sub2"; then
      fail delete "the list after the deletion is not the list less sub1:"$'\n'"$rows"
    else
      pass delete "フォルダを削除 and はい remove sub1 from the disk and the list, sub2 untouched"
    fi
  fi
fi

# 編集 → ごみ箱へ移動 on sub2\deep, answered はい: Wine's shell moves it into the trash of
# the Unix desktop, with the trash's record of where it was.
trash="$home/.local/share/Trash"
if ! select_entry "$win_top\\sub2\\deep" "$rows"; then
  fail trash "sub2\\deep is not in the list saved before the move:"$'\n'"$rows"
else
  if answer_command trash alt+e g 選択フォルダをごみ箱へ移動 confirmation keys alt+y; then
    wait_absent "$tree/$top/sub2/deep"
    rows="$(save_list list-3.csv)"
    # The record's Path is percent-encoded, and Wine gives it through the prefix's link to the
    # drive (dosdevices/c:).
    info=""
    for record in "$trash"/info/*.trashinfo; do
      recorded="$(sed -n 's/^Path=//p' "$record" 2>/dev/null)"
      [ "$(realpath -m "$(printf '%b' "${recorded//%/\\x}")")" = "$(realpath -m "$tree/$top/sub2/deep")" ] &&
        info="$record"
    done
    trashed="$trash/files/$(basename "${info:-none}" .trashinfo)"
    if [ -e "$tree/$top/sub2/deep" ]; then
      fail trash "sub2\\deep is still in its place after はい"
    elif [ -z "$info" ] || [ "$(stat -c %s "$trashed/c.bin" 2>/dev/null)" != 2345 ]; then
      fail trash "sub2\\deep left its place but is not in the trash $trash:"$'\n'"$(find "$home" 2>&1; cat "$trash"/info/* 2>&1)"
    elif listed "$rows" "$win_top\\sub2\\deep" || ! listed "$rows" "$win_top\\sub2"; then
      fail trash "the list after the move is not the list less sub2\\deep:"$'\n'"$rows"
    else
      pass trash "ごみ箱へ移動 and はい move sub2\\deep into the desktop's trash (${trashed#"$home/"}), with its file, and out of the list"
    fi
  fi
fi

# ツール → フォルダ属性の変更 on sub2: 隠しフォルダ ticked (Tab from 付け加える past the two
# boxes below it) and OK, the default button. attrib shows sub2's attributes before and after.
attributes() { wine_run cmd /c attrib "$win_top\\sub2" </dev/null 2>/dev/null | tr -d '\r' | head -n1; }
attributes_before="$(attributes)"
tick_hidden() {
  keys Tab Tab Tab
  keys space
  keys Return
}
if ! select_entry "$win_top\\sub2" "$rows"; then
  fail attribute "sub2 is not in the list saved before the change:"$'\n'"$rows"
else
  if answer_command attribute alt+t z フォルダ属性の変更 dialog tick_hidden; then
    attributes_after="$(attributes)"
    # The letters before the path (attrib writes the path in code page 932).
    letters() { LC_ALL=C sed 's/ *[A-Za-z]:\\.*//' <<<"$1" | tr -d ' '; }
    if [ "$(letters "$attributes_after")" = "$(letters "$attributes_before")H" ] ||
      [ "$(letters "$attributes_after")" = "H$(letters "$attributes_before")" ]; then
      pass attribute "隠しフォルダ and OK set the hidden bit of sub2 alone (attrib: '$(letters "$attributes_before")' then '$(letters "$attributes_after")')"
    else
      fail attribute "attrib shows sub2 as '$(letters "$attributes_before")' before and '$(letters "$attributes_after")' after"
    fi
  fi
fi

# ファイル → フォルダ追加: Qt's folder dialog, a path typed into its name field and Return.
mkdir -p "$tree/picked/inner"
head -c 300 /dev/zero >"$tree/picked/inner/p.bin"
type_picked() {
  xdotool type --delay 20 "C:\\$tree_name\\picked"
  keys Return
}
activate "$main"
if answer_command picker alt+f a フォルダを選択してください。 "folder dialog" type_picked; then
  sleep 0.5
  rows="$(save_list list-4.csv)"
  if grep -qxF "picked,300,C:\\$tree_name\\picked" <<<"$rows" &&
    grep -qxF "inner,300,C:\\$tree_name\\picked\\inner" <<<"$rows" && listed "$rows" "$win_top"; then
    pass picker "a path typed into フォルダ追加's dialog lists C:\\$tree_name\\picked with its subfolder, beside $top"
  else
    fail picker "the list after フォルダ追加 of C:\\$tree_name\\picked:"$'\n'"$rows"
  fi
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
