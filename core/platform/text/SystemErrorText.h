// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A system error code (errno) as a short Japanese sentence for the user. Every message that
// tells the user why a file or folder could not be read, written or deleted takes its reason
// from here, so the same failure reads the same everywhere.
#include <string>

namespace platform {

std::string SystemErrorReason(int code);

}  // namespace platform
