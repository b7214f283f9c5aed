// SPDX-License-Identifier: GPL-3.0-or-later
// Path forms on Windows: either slash separates; a full path starts with a drive letter, a
// colon and a separator, or with two separators (a share, or the long-path prefix).
#include "platform/PathForm.h"

namespace platform {

namespace {

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

bool IsAbsolutePath(std::string_view path) {
  if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == ':' && IsPathSeparator(path[2]))
    return true;
  return path.size() >= 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1]);
}

}  // namespace platform
