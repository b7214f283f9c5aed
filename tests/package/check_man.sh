#!/usr/bin/env bash
# The manual pages as man shows them on an 80-column terminal, in a Japanese and in a plain
# UTF-8 locale: no warning from groff, and no line wider than the terminal (a Japanese
# character takes two columns).
#   check_man.sh PACKAGING-DIR WORK-DIR
set -euo pipefail
pages="$1" work="$2"
mkdir -p "$work"

# ja_JP.UTF-8 from the system when it has it, else compiled into the work folder.
if ! locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; then
  export LOCPATH="$work/locale"
  if [ ! -d "$LOCPATH/ja_JP.UTF-8" ]; then
    mkdir -p "$LOCPATH"
    localedef -i ja_JP -f UTF-8 "$LOCPATH/ja_JP.UTF-8" >/dev/null 2>&1 ||
      [ -d "$LOCPATH/ja_JP.UTF-8" ] || { echo "cannot compile ja_JP.UTF-8 with localedef" >&2; exit 1; }
  fi
fi

failed=0
for page in quillmo.1 quillmo.ja.1; do
  for loc in ja_JP.UTF-8 C.UTF-8; do
    out="$work/${page%.1}.$loc.txt" err="$work/${page%.1}.$loc.err"
    LC_ALL="$loc" COLUMNS=80 MANWIDTH='' MAN_KEEP_FORMATTING='' \
      man --warnings -E UTF-8 -l "$pages/$page" >"$out" 2>"$err"
    if [ "$(LC_ALL=$loc locale charmap)" != UTF-8 ]; then
      echo "$loc is not a UTF-8 locale here" >&2; failed=1
    fi
    if [ -s "$err" ]; then
      echo "$page under $loc: groff warns:" >&2; cat "$err" >&2; failed=1
    fi
    [ -s "$out" ] || { echo "$page under $loc: nothing shown" >&2; failed=1; }
    width="$(LC_ALL="$loc" wc -L <"$out")"
    if [ "$width" -gt 80 ]; then
      echo "$page under $loc: $width columns wide:" >&2
      LC_ALL="$loc" awk '{ print }' "$out" | while IFS= read -r line; do
        [ "$(printf '%s\n' "$line" | LC_ALL="$loc" wc -L)" -gt 80 ] && printf '  %s\n' "$line" >&2
      done
      failed=1
    fi
  done
done
[ "$failed" -eq 0 ] && echo "manual pages: no warnings, at most 80 columns in ja_JP.UTF-8 and C.UTF-8"
exit "$failed"
