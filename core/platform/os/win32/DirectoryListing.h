// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One pass over a directory's entries with FindFirstFileExW: the basic information only (no
// short names) and the large fetch buffer, so a folder of many files costs a few calls, and
// each file's size comes from the listing itself, not from a call per file.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform::win32 {

struct ListedEntry {
  std::wstring_view name;
  unsigned long attributes = 0;
  unsigned long reparseTag = 0;  // when attributes has FILE_ATTRIBUTE_REPARSE_POINT
  std::uint64_t size = 0;
  // The 64-bit file ID the listing gives, where it gives one (ListOpenDirectory); 0 unknown.
  std::uint64_t fileId = 0;

  bool IsDirectory() const;
  // A junction, a symbolic link, a mount point, a WSL link: a name that stands for something
  // else (a name-surrogate tag, or a tag that could not be read). It is never followed, never
  // counted and never listed as a subfolder. A folder with any other tag (a cloud placeholder,
  // ProjFS, a container layer) is a real folder and is entered.
  bool IsLink() const;
};

// Calls each for every entry of the directory (long-path form) except "." and "..". Returns 0,
// or the Windows error that stopped the listing (entries before it have been given).
unsigned long ListDirectory(const std::wstring& directory,
                            const std::function<void(const ListedEntry&)>& each);

}  // namespace platform::win32
