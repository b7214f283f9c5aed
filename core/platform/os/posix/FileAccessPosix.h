// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The POSIX replacement with the choice of its temporary file made by the caller. The program
// always calls platform::ReplaceFileContents, which takes an anonymous file (O_TMPFILE) where
// the file system has one and a uniquely named file otherwise; tests of the named way, which
// the test machine's file systems would never take, call this with kNamed.
#include <string>
#include <string_view>

namespace platform::posix {

enum class TemporaryFile {
  kAnonymous,  // O_TMPFILE, named only once complete; the named way where it is missing
  kNamed,      // created under a unique name (O_EXCL) from the start
};

void ReplaceFileContents(const std::string& path, std::string_view bytes, TemporaryFile how);

}  // namespace platform::posix
