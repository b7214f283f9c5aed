// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FsError for a failed system call: the path and the reason, as a Japanese sentence.
#include <string>

#include "platform/FsError.h"

namespace platform::posix {

FsError SystemError(const std::string& path, int error);

}  // namespace platform::posix
