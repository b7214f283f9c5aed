#!/usr/bin/env bash
# The layers of docs/ARCHITECTURE.md, checked on the sources: each folder includes only the
# folders below it (and itself). Prints every include that points up, and fails then.
set -euo pipefail
root="$1"
status=0

# folder (from the repository's root) and the include prefixes it may use
check() {
  local folder="$1"
  shift
  local allowed=("$@")
  while IFS= read -r line; do
    local file="${line%%:*}" include="${line#*:}"
    include="${include#*\"}"
    include="${include%%\"*}"
    # includes of the file's own folder, written without a folder, are the folder's own
    [[ "$include" != */* ]] && continue
    local ok=0
    for prefix in "${allowed[@]}"; do
      [[ "$include" == "$prefix"* ]] && ok=1 && break
    done
    if [[ $ok -eq 0 ]]; then
      echo "$file includes \"$include\": $folder may include only ${allowed[*]}" >&2
      status=1
    fi
  done < <(cd "$root" && grep -rHE '^\s*#\s*include\s+"' "$folder" --include='*.h' --include='*.cpp' || true)
}

check core/platform platform/
check core/engine engine/ platform/
check core/settings settings/ engine/ platform/
check history history/ engine/ platform/
check ui ui/ history/ engine/ settings/ platform/

# posix/ holds what any POSIX system has: it never includes linux/.
if grep -rnE '^\s*#\s*include\s+"platform/os/linux/' "$root/core/platform/os/posix" >&2; then
  echo "core/platform/os/posix includes core/platform/os/linux" >&2
  status=1
fi
# Nothing outside the system folders names a system: no OS #ifdef above them.
if grep -rnE '^\s*#\s*if(def|ndef)?\s.*\b(_WIN32|__linux__|__APPLE__|__unix__)\b' \
    "$root/core/engine" "$root/core/settings" "$root/ui" \
    $(find "$root/core/platform" -maxdepth 1 -name '*.h' -o -maxdepth 1 -name '*.cpp') \
    "$root/core/platform/text" >&2; then
  echo "an operating system's #ifdef above core/platform/os" >&2
  status=1
fi
exit $status
