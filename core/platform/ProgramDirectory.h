// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The directory that holds the running program's executable, where quillmo.ini and
// readme.txt live. Each platform asks its system (no command line, no environment).
#include <string>

namespace platform {

// The full path of the directory, UTF-8, without a trailing separator (except for a root).
// Empty when the system cannot tell.
std::string ProgramDirectory();

}  // namespace platform
