// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/win32/DirectoryListing.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/os/win32/ListedIdentity.h"
#include "platform/os/win32/WinPath.h"

namespace platform::win32 {

// Walks a directory with one find handle and hands each entry to a callback, which can then
// classify it by the attributes and reparse tag copied from the find data.
bool ListedEntry::IsDirectory() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

bool ListedEntry::IsLink() const { return IsNameSurrogate(attributes, reparseTag); }

unsigned long ListDirectory(const std::wstring& directory,
                            const std::function<void(const ListedEntry&)>& each) {
  const std::wstring pattern = ChildPath(std::wstring_view(directory), L"*");
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                 nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? 0
                                         : error;  // a root without "." and ".." and nothing else
  }
  DWORD error = 0;
  do {
    std::wstring_view name(data.cFileName);
    if (name == L"." || name == L"..") continue;
    ListedEntry entry;
    // The name points into data, which the next FindNextFileW overwrites, so a callback that keeps
    // it must copy it.
    entry.name = name;
    entry.attributes = data.dwFileAttributes;
    entry.reparseTag =
        (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? data.dwReserved0 : 0;
    // The cast comes first because shifting a 32-bit value by 32 is undefined; high 1 and low 5
    // give 4294967301.
    entry.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    each(entry);
  } while (FindNextFileW(find, &data));
  // Read before FindClose, which may overwrite it.
  error = GetLastError();
  FindClose(find);
  return error == ERROR_NO_MORE_FILES ? 0 : error;
}

}  // namespace platform::win32
