// SPDX-License-Identifier: GPL-3.0-or-later
// Path forms on POSIX systems: "/" separates, a full path starts with it.
#include "platform/PathForm.h"

namespace platform {

bool IsPathSeparator(char c) { return c == '/'; }

bool IsAbsolutePath(std::string_view path) { return !path.empty() && path.front() == '/'; }

}  // namespace platform
