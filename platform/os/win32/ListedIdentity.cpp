// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/win32/ListedIdentity.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/os/win32/WinPath.h"

namespace platform::win32 {

// Returning 0 with known still false means that no folder is there; a nonzero return means the
// question could not be answered. The identity is reset first, so no earlier value survives either
// outcome.
unsigned long ListedIdentityAt(const std::string& tidyPath, FolderIdentity& identity) {
  identity = FolderIdentity{};
  if (tidyPath.empty()) return 0;
  HANDLE handle =
      CreateFileW(ExtendedPath(tidyPath).c_str(), FILE_READ_ATTRIBUTES,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // These errors say that the path names nothing, which is an answer and not a failure.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
        error == ERROR_INVALID_NAME || error == ERROR_DIRECTORY) {
      return 0;
    }
    return error;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const bool read = GetFileInformationByHandle(handle, &info) != 0;
  // The error is saved before CloseHandle, which may overwrite it.
  const DWORD error = read ? 0 : GetLastError();
  CloseHandle(handle);
  if (!read) return error;
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return 0;
  identity.volume = info.dwVolumeSerialNumber;
  // Joins the two 32-bit halves: high 1 and low 2 give 0x100000002. The cast must come before the
  // shift, which would otherwise overrun 32 bits.
  identity.fileLow = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  identity.known = true;
  identity.link = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  return 0;
}

}  // namespace platform::win32
