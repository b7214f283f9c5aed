// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PathForm.h"

namespace platform {

// Tests the form first, then cuts the path at its separators to look for dot components.
bool IsPlainAbsolutePath(std::string_view path) {
  if (!IsAbsolutePath(path)) return false;
  std::size_t start = 0;
  // Goes one past the end to test the last component too: ".." in "/a/.." at i = 5.
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && !IsPathSeparator(path[i])) continue;
    const std::string_view component = path.substr(start, i - start);
    if (component == "." || component == "..") return false;
    start = i + 1;
  }
  return true;
}

}  // namespace platform
