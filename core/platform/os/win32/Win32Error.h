// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FsError for a failed Windows call: the path, the Windows error code and the reason as a
// Japanese sentence (the same words the POSIX service uses for the same failure).
#include <string>

#include "platform/FsError.h"

namespace platform::win32 {

std::string WindowsErrorReason(unsigned long error);
FsError WindowsError(const std::string& path, unsigned long error);

}  // namespace platform::win32
