// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lexical form of a path, as the edges of the program check it before a path goes any
// further: a folder named by a drop, by the picker or by the excluded-folder setting must be
// absolute, since a relative path would be resolved against whatever the working directory
// happens to be. Nothing here touches the disk.
#include <string_view>

namespace platform {

// True for a separator of the system the program was built for: "/" on Linux, "\" and "/"
// on Windows (platform/os/posix/PathFormPosix.cpp, platform/os/win32/PathFormWin32.cpp).
bool IsPathSeparator(char c);

// True for an absolute path of the system the program was built for: "/..." on Linux,
// "C:\..." (or "C:/...") and "\\server\..." on Windows.
bool IsAbsolutePath(std::string_view path);

// An absolute path none of whose components is "." or "..": it names one place whatever the
// working directory, and no component of it steps back.
bool IsPlainAbsolutePath(std::string_view path);

}  // namespace platform
