// The desktop's trash on Windows: the Recycle Bin, through the shell's own file operation, so
// Explorer can put the folder back where it was. Nothing of the shell's is shown, and nothing
// is deleted for good behind the user's back: where the Recycle Bin would not take the folder
// (a drive without one), Quillmo says so itself and moves nothing, and should the shell still
// ask whether to delete for good, the question belongs to Quillmo's window and a folder still
// in place afterwards is reported, never counted as moved.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// The shell's header needs windows.h first.
#include <shellapi.h>

#include "platform/os/win32/RecycleBinWin32.h"

#include <memory>
#include <string>

#include "platform/FolderTrash.h"
#include "platform/PathForm.h"
#include "platform/os/win32/ErrorMode.h"
#include "platform/os/win32/ListedIdentity.h"
#include "platform/os/win32/WideText.h"
#include "platform/os/win32/Win32Error.h"
#include "platform/os/win32/WinPath.h"
#include "platform/text/Reasons.h"

namespace platform::win32 {

std::string RecycleBinRefusal(const std::string& tidyPath, unsigned driveType) {
  if (IsRootPath(tidyPath)) return reasons::kDriveNotTrashed;
  switch (FormOfPath(tidyPath)) {
    case NameForm::kTrailingDotOrSpace:
      return reasons::kNameShellWouldRewriteTrailing;
    case NameForm::kDeviceName:
      return reasons::kNameShellWouldRewriteDevice;
    case NameForm::kPlain:
      break;
  }
  // The shell takes no long-path form: the path with its terminator must fit MAX_PATH.
  if (tidyPath.rfind("\\\\?\\", 0) == 0 || Widen(tidyPath).size() >= MAX_PATH)
    return reasons::kPathTooLongForRecycleBin;
  if (driveType != DRIVE_FIXED) return reasons::kRecycleBinWouldDeleteForGood;
  return {};
}

std::string ShellOperationReason(int result) {
  switch (result) {
    case 0x71:  // DE_SAMEFILE
      return reasons::kRecycleBinSameName;
    case 0x72:  // DE_MANYSRC1DEST
    case 0x73:  // DE_DIFFDIR
    case 0x74:  // DE_ROOTDIR
    case 0x76:  // DE_DESTSUBTREE
    case 0x7D:  // DE_DESTSAMETREE
      return reasons::kRecycleBinRootOrDevice;
    case 0x75:   // DE_OPCANCELLED
    case 0x4C7:  // ERROR_CANCELLED, as some versions give it
      return reasons::kRecycleBinCancelled;
    case 0x78:  // DE_ACCESSDENIEDSRC
    case 0x86:  // DE_SRC_IS_CDROM
    case 0x87:  // DE_SRC_IS_DVD
    case 0x88:  // DE_SRC_IS_CDRECORD
      return reasons::kRecycleBinAccessDenied;
    case 0x79:  // DE_PATHTOODEEP
    case 0x81:  // DE_FILENAMETOOLONG
      return reasons::kRecycleBinSourceTooLong;
    case 0x7C:     // DE_INVALIDFILES
    case 0x402:    // an unknown error on the destination
    case 0x10000:  // ERRORONDEST
      return reasons::kRecycleBinInvalidPath;
    default:
      break;
  }
  // The rest of the shell's own range (0x71 to DE_ERROR_MAX, 0xB7) has no sentence of its own.
  if (result >= 0x71 && result <= 0xB7)
    return std::string(reasons::kRecycleBinFailed) + reasons::ErrorNumber(result);
  return WindowsErrorReason(static_cast<unsigned long>(result));
}

}  // namespace platform::win32

namespace platform {

namespace {

// The window the shell's question belongs to: the foreground window when it is this
// process's own (Quillmo's main window while the user acts on it), else none.
HWND OwnerWindow() {
  HWND window = GetForegroundWindow();
  DWORD process = 0;
  if (window != nullptr) GetWindowThreadProcessId(window, &process);
  return process == GetCurrentProcessId() ? window : nullptr;
}

class RecycleBin : public FolderTrash {
 public:
  void MoveToTrash(const std::string& path, const FolderIdentity& listed) const override {
    if (!IsPlainAbsolutePath(path)) {
      throw FsError(path, ERROR_BAD_PATHNAME, reasons::kNotAFullPathToTrashWindows);
    }
    const std::string tidy = win32::TidyPath(path);
    if (win32::IsRootPath(tidy)) throw FsError(tidy, 0, reasons::kDriveNotTrashed);
    const std::wstring longPath = win32::ExtendedPath(tidy);
    DWORD attributes = GetFileAttributesW(longPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) throw win32::WindowsError(tidy, GetLastError());
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
      throw FsError(tidy, ERROR_DIRECTORY, reasons::kNotAFolder);
    FolderIdentity now;
    if (DWORD error = win32::ListedIdentityAt(tidy, now); error != 0)
      throw win32::WindowsError(tidy, error);
    if (!listed.Same(now) || listed.link != now.link)
      throw FsError(tidy, ERROR_FILE_INVALID, reasons::kNotTheListedFolder);
    const std::wstring root = longPath.substr(0, longPath.find(L'\\', 4) + 1);
    const std::string refusal = win32::RecycleBinRefusal(tidy, GetDriveTypeW(root.c_str()));
    if (!refusal.empty()) throw FsError(tidy, 0, refusal);

    // The shell takes a list of paths, each ended by a NUL, the list by another.
    std::wstring from = win32::Widen(tidy);
    from.push_back(L'\0');
    from.push_back(L'\0');
    SHFILEOPSTRUCTW operation{};
    operation.hwnd = OwnerWindow();
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags =
        FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT | FOF_WANTNUKEWARNING;
    const int result = SHFileOperationW(&operation);
    if (operation.fAnyOperationsAborted) {
      throw FsError(tidy, ERROR_CANCELLED, reasons::kTrashRefusedLeftInPlace);
    }
    if (result != 0) throw FsError(tidy, result, win32::ShellOperationReason(result));
    if (GetFileAttributesW(longPath.c_str()) != INVALID_FILE_ATTRIBUTES)
      throw FsError(tidy, 0, reasons::kRecycleBinStillThere);
  }
};

}  // namespace

std::unique_ptr<FolderTrash> CreateFolderTrash() {
  win32::KeepSystemErrorBoxesAway();
  return std::make_unique<RecycleBin>();
}

}  // namespace platform
