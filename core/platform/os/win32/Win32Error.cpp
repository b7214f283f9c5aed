// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/win32/Win32Error.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/os/win32/WideText.h"
#include "platform/os/win32/WinPath.h"
#include "platform/text/Reasons.h"

namespace platform::win32 {

// Turns a Windows error code into an FsError with a readable reason. WindowsError looks first for
// a device name in the path; otherwise WindowsErrorReason maps the codes it knows to fixed
// sentences and builds the rest from the system's message and the number. The code is kept in the
// FsError either way, so callers can still branch on it.
std::string WindowsErrorReason(unsigned long error) {
  switch (error) {
    case ERROR_FILE_INVALID:
      return reasons::kNoFileId;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
      return reasons::kAccessDenied;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
      return reasons::kNotFound;
    case ERROR_DIRECTORY:
      return reasons::kNotAFolder;
    case ERROR_NOT_READY:
      return reasons::kDriveNotReady;
    case ERROR_WRITE_PROTECT:
      return reasons::kWriteProtected;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return reasons::kInUse;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return reasons::kDiskFull;
    case ERROR_DIR_NOT_EMPTY:
      return reasons::kFolderNotEmpty;
    case ERROR_FILENAME_EXCED_RANGE:
      return reasons::kPathTooLong;
    case ERROR_CANT_RESOLVE_FILENAME:
      return reasons::kTooManyLinkLevels;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_IO_DEVICE:
      return reasons::kDiskIoError;
    case ERROR_TOO_MANY_OPEN_FILES:
      return reasons::kTooManyOpenFiles;
    default:
      break;
  }
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the call stores a pointer to its own buffer in text, hence the cast of
  // text's address. IGNORE_INSERTS leaves marks such as %1 unexpanded, as no arguments are passed.
  DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message;
  if (length > 0 && text != nullptr) {
    std::wstring_view view(text, length);
    // System messages usually end in a line break, which would split the reason in two before the
    // number.
    while (!view.empty() && (view.back() == L'\r' || view.back() == L'\n' || view.back() == L' ')) {
      view.remove_suffix(1);
    }
    message = Narrow(view) + " ";
  }
  // The buffer came from LocalAlloc, so delete or free would not do.
  if (text != nullptr) LocalFree(text);
  // Without a system message the reason is the number alone.
  return message + reasons::ErrorNumber(static_cast<long>(error));
}

FsError WindowsError(const std::string& path, unsigned long error) {
  // A device name among the path's names makes the system answer with errors about devices,
  // parameters or names that say nothing of the folder: the name itself is the reason.
  if ((error == ERROR_DIRECTORY || error == ERROR_BAD_DEV_TYPE ||
       error == ERROR_INVALID_PARAMETER || error == ERROR_INVALID_NAME) &&
      FormOfPath(TidyPath(path)) == NameForm::kDeviceName) {
    return FsError(path, static_cast<int>(error), reasons::kDeviceName);
  }
  return FsError(path, static_cast<int>(error), WindowsErrorReason(error));
}

}  // namespace platform::win32
