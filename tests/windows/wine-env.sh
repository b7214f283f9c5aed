#!/usr/bin/env bash
# Quillmo's Wine set-up for the Windows tests, shared by the test runner and the start/stop
# steps. Source it with QUILLMO_WINE_DIR set (a folder in the build tree); it defines:
#   wine_start   create the prefix and the Japanese locale if missing, start one persistent
#                wineserver and warm it up
#   wine_stop    stop that server
#   wine_run     run a Windows program under that prefix, quietly
# The prefix uses code page 932: Wine takes the ANSI code page from the Unix locale, so
# ja_JP.UTF-8 is compiled into the build tree with localedef (nothing is installed system-wide).
: "${QUILLMO_WINE_DIR:?}"
export WINEPREFIX="$QUILLMO_WINE_DIR/prefix"
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko installer prompts, and no automatic debugger: with it a crashing test can
# exit 0 and count as passed.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
export LOCPATH="$QUILLMO_WINE_DIR/locale"
unset DISPLAY WAYLAND_DISPLAY

wine_loader() {
  if [ -x /usr/lib/wine/wine64 ]; then echo /usr/lib/wine/wine64
  elif command -v wine64 >/dev/null; then command -v wine64
  else command -v wine; fi
}
wine_server() {
  if [ -x /usr/lib/wine/wineserver ]; then echo /usr/lib/wine/wineserver
  else command -v wineserver; fi
}

wine_fail() {
  echo "Windows tests: $*" >&2
  return 1
}

wine_start() {
  local loader server
  loader="$(wine_loader)" || true
  server="$(wine_server)" || true
  [ -n "$loader" ] && [ -x "$loader" ] || { wine_fail "Wine is not installed (no wine64 loader)"; return 1; }
  [ -n "$server" ] && [ -x "$server" ] || { wine_fail "Wine is not installed (no wineserver)"; return 1; }
  mkdir -p "$QUILLMO_WINE_DIR"
  if [ ! -d "$LOCPATH/ja_JP.UTF-8" ]; then
    mkdir -p "$LOCPATH"
    localedef -i ja_JP -f UTF-8 "$LOCPATH/ja_JP.UTF-8" >/dev/null 2>&1 ||
      [ -d "$LOCPATH/ja_JP.UTF-8" ] ||
      { wine_fail "cannot compile the ja_JP.UTF-8 locale with localedef"; return 1; }
  fi
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 "$loader" wineboot --init </dev/null >/dev/null 2>&1 9>&- ||
      { wine_fail "wineboot could not create the prefix $WINEPREFIX"; return 1; }
    "$server" -w </dev/null >/dev/null 2>&1
    # Drive C:'s volume label, read when the drive is set up at the server's start.
    printf 'QUILLMO-C\n' >"$WINEPREFIX/drive_c/.windows-label"
  fi
  # One server for every test process: each would otherwise start its own (seconds each),
  # and Wine's services would hold ctest's output pipe open. ctest stops it after the last
  # test; should that never happen, it ends by itself after ten idle minutes. (A short idle
  # time does harm: a program started while an idle server shuts down waits half a minute.)
  # A server already running answers 2 and stays.
  local rc=0
  # The server outlives this script: it must not hold the caller's output open (ctest would
  # wait for it to the timeout).
  # Nor the start lock (fd 9) of the scripts that call this.
  "$server" -p600 </dev/null >/dev/null 2>&1 9>&- || rc=$?
  [ "$rc" -eq 2 ] && return 0  # running already, and warm
  # A fresh server: one detached warm-up run brings up Wine's services before the tests.
  LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 "$loader" cmd /c exit 0 </dev/null >/dev/null 2>&1 9>&- ||
    { wine_fail "Wine cannot start a program in $WINEPREFIX"; return 1; }
}

wine_stop() {
  local server
  server="$(wine_server)" || return 0
  [ -n "$server" ] && "$server" -k 2>/dev/null || true
}

wine_run() {
  LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 "$(wine_loader)" "$@"
}
