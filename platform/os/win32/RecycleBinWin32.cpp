// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's trash on Windows: the Recycle Bin, through the shell's own file operation, so
// Explorer can put the folder back where it was. Nothing of the shell's is shown, except the
// one question Windows asks when a folder cannot go to the Recycle Bin (too large for it, a
// drive without one): whether to delete it for good. Quillmo never answers that itself.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// The shell's header needs windows.h first.
#include <shellapi.h>

#include <memory>
#include <string>

#include "platform/FolderTrash.h"
#include "platform/PathForm.h"
#include "platform/os/win32/ListedIdentity.h"
#include "platform/os/win32/WideText.h"
#include "platform/os/win32/Win32Error.h"
#include "platform/os/win32/WinPath.h"
#include "platform/text/Reasons.h"

namespace platform {

namespace {

class RecycleBin : public FolderTrash {
 public:
  void MoveToTrash(const std::string& path, const FolderIdentity& listed) const override {
    if (!IsPlainAbsolutePath(path)) {
      throw FsError(path, ERROR_BAD_PATHNAME, reasons::kNotAFullPathToTrashWindows);
    }
    const std::string tidy = win32::TidyPath(path);
    if (win32::IsRootPath(tidy)) throw FsError(tidy, 0, reasons::kDriveNotTrashed);
    DWORD attributes = GetFileAttributesW(win32::ExtendedPath(tidy).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) throw win32::WindowsError(tidy, GetLastError());
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
      throw FsError(tidy, ERROR_DIRECTORY, reasons::kNotAFolder);
    FolderIdentity now;
    if (DWORD error = win32::ListedIdentityAt(tidy, now); error != 0)
      throw win32::WindowsError(tidy, error);
    if (!listed.Same(now) || listed.link != now.link)
      throw FsError(tidy, ERROR_FILE_INVALID, reasons::kNotTheListedFolder);

    // The shell takes a list of paths, each ended by a NUL, the list by another; it does not
    // take the long-path form.
    std::wstring from = win32::Widen(tidy);
    from.push_back(L'\0');
    from.push_back(L'\0');
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags =
        FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT | FOF_WANTNUKEWARNING;
    const int result = SHFileOperationW(&operation);
    if (operation.fAnyOperationsAborted) {
      throw FsError(tidy, ERROR_CANCELLED, reasons::kTrashRefusedLeftInPlace);
    }
    if (result != 0) throw win32::WindowsError(tidy, static_cast<DWORD>(result));
  }
};

}  // namespace

std::unique_ptr<FolderTrash> CreateFolderTrash() { return std::make_unique<RecycleBin>(); }

}  // namespace platform
