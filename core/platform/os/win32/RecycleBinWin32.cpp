// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's trash on Windows: the Recycle Bin, through the shell's own file operation, so
// Explorer can put the folder back where it was. IFileOperation is used where the system has
// it: its progress sink is told, before each item, whether the shell can recycle it, and an
// item it would delete for good instead (a drive without a Recycle Bin, a folder too large
// for it) is refused there, so Quillmo says so itself and nothing moves; the user can still
// delete for good with Shift+Delete. Where it is missing (Wine answers E_NOTIMPL),
// SHFileOperationW is used, on fixed drives only, with its DE_* codes read as what they are
// and its one possible question owned by Quillmo's window. A folder still in place after a
// move the shell called done is reported, never counted as moved.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// The shell's headers need windows.h first.
#include <shellapi.h>
#include <shobjidl.h>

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

bool RecycleBinTakesItem(unsigned long transferFlags) {
  return (transferFlags & TSF_DELETE_RECYCLE_IF_POSSIBLE) != 0;
}

bool FallBackFromFileOperation(long result) {
  return result == E_NOTIMPL || result == REGDB_E_CLASSNOTREG || result == E_NOINTERFACE ||
         result == CO_E_NOTINITIALIZED;
}

std::string FileOperationReason(long result) {
  if (result == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return reasons::kRecycleBinCancelled;
  if (HRESULT_FACILITY(result) == FACILITY_WIN32)
    return WindowsErrorReason(static_cast<unsigned long>(HRESULT_CODE(result)));
  return std::string(reasons::kRecycleBinFailed) + reasons::ErrorNumber(result);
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

// Refuses, before the shell does it, every deletion that would not go to the Recycle Bin: the
// shell marks the item TSF_DELETE_RECYCLE_IF_POSSIBLE only when it can recycle it.
class RecycleOnly : public IFileOperationProgressSink {
 public:
  bool refusedForGood = false;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, __uuidof(IFileOperationProgressSink))) {
      *object = static_cast<IFileOperationProgressSink*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // Lives on the caller's stack for the one operation.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE PreDeleteItem(DWORD flags, IShellItem*) override {
    if (win32::RecycleBinTakesItem(flags)) return S_OK;
    refusedForGood = true;
    return HRESULT_FROM_WIN32(ERROR_CANCELLED);
  }
  HRESULT STDMETHODCALLTYPE StartOperations() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE FinishOperations(HRESULT) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PreRenameItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PostRenameItem(DWORD, IShellItem*, LPCWSTR, HRESULT,
                                           IShellItem*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE PreMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE PostMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT,
                                         IShellItem*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE PreCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE PostCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT,
                                         IShellItem*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE PostDeleteItem(DWORD, IShellItem*, HRESULT, IShellItem*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE PreNewItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PostNewItem(DWORD, IShellItem*, LPCWSTR, LPCWSTR, DWORD, HRESULT,
                                        IShellItem*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE UpdateProgress(UINT, UINT) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ResetTimer() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PauseTimer() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ResumeTimer() override { return S_OK; }
};

// COM's entry points, looked up at run time: only the move to the Recycle Bin needs them.
struct Com {
  using Initialize = HRESULT(WINAPI*)(LPVOID, DWORD);
  using Uninitialize = void(WINAPI*)();
  using Create = HRESULT(WINAPI*)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*);
  Initialize initialize = nullptr;
  Uninitialize uninitialize = nullptr;
  Create create = nullptr;
  // GetProcAddress's answer, cast through the generic function type the warning accepts.
  template <typename F>
  static F Entry(HMODULE module, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
  }
  Com() {
    HMODULE ole = LoadLibraryW(L"ole32.dll");
    if (ole == nullptr) return;
    initialize = Entry<Initialize>(ole, "CoInitializeEx");
    uninitialize = Entry<Uninitialize>(ole, "CoUninitialize");
    create = Entry<Create>(ole, "CoCreateInstance");
  }
  bool Usable() const { return initialize && uninitialize && create; }
};

template <typename T>
struct Released {
  T* p = nullptr;
  ~Released() {
    if (p != nullptr) p->Release();
  }
};

// The move through IFileOperation. kFallBack when the system has none that works (Wine
// answers E_NOTIMPL); otherwise the folder has moved, or a reason is thrown.
enum class ShellMove { kDone, kFallBack };
ShellMove MoveWithFileOperation(const std::string& tidy, HWND owner) {
  static const Com com;
  if (!com.Usable()) return ShellMove::kFallBack;
  const HRESULT initialized = com.initialize(nullptr, COINIT_APARTMENTTHREADED);
  struct Balance {
    const Com& com;
    bool owed;
    ~Balance() {
      if (owed) com.uninitialize();
    }
  } balance{com, SUCCEEDED(initialized)};
  if (FAILED(initialized) && initialized != RPC_E_CHANGED_MODE) return ShellMove::kFallBack;

  static const CLSID kFileOperation = {
      0x3ad05575, 0x8857, 0x4850, {0x92, 0x77, 0x11, 0xb8, 0x5b, 0xdb, 0x8e, 0x09}};
  Released<IFileOperation> operation;
  HRESULT result = com.create(kFileOperation, nullptr, CLSCTX_ALL, __uuidof(IFileOperation),
                              reinterpret_cast<void**>(&operation.p));
  if (win32::FallBackFromFileOperation(result)) return ShellMove::kFallBack;
  if (FAILED(result)) throw FsError(tidy, result, win32::FileOperationReason(result));
  Released<IShellItem> item;
  result = SHCreateItemFromParsingName(win32::Widen(tidy).c_str(), nullptr, __uuidof(IShellItem),
                                       reinterpret_cast<void**>(&item.p));
  if (FAILED(result)) throw FsError(tidy, result, win32::FileOperationReason(result));
  if (owner != nullptr) operation.p->SetOwnerWindow(owner);
  // Recycled where possible, never asked about; the sink refuses the rest.
  result =
      operation.p->SetOperationFlags(FOF_ALLOWUNDO | FOFX_RECYCLEONDELETE | FOF_NOCONFIRMATION |
                                     FOF_NOERRORUI | FOF_SILENT | FOFX_EARLYFAILURE);
  RecycleOnly sink;
  if (SUCCEEDED(result)) result = operation.p->DeleteItem(item.p, &sink);
  if (SUCCEEDED(result)) result = operation.p->PerformOperations();
  if (win32::FallBackFromFileOperation(result)) return ShellMove::kFallBack;
  if (sink.refusedForGood) throw FsError(tidy, 0, reasons::kRecycleBinWouldDeleteForGood);
  BOOL aborted = FALSE;
  operation.p->GetAnyOperationsAborted(&aborted);
  if (aborted) throw FsError(tidy, ERROR_CANCELLED, reasons::kTrashRefusedLeftInPlace);
  if (FAILED(result)) throw FsError(tidy, result, win32::FileOperationReason(result));
  return ShellMove::kDone;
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

    const HWND owner = OwnerWindow();
    if (MoveWithFileOperation(tidy, owner) == ShellMove::kDone) {
      if (GetFileAttributesW(longPath.c_str()) != INVALID_FILE_ATTRIBUTES)
        throw FsError(tidy, 0, reasons::kRecycleBinStillThere);
      return;
    }

    // Without IFileOperation: the shell's older call, which takes a list of paths, each ended
    // by a NUL, the list by another. The drive was checked to have a Recycle Bin; should the
    // shell still find the folder too large for it, its question is asked in Quillmo's window.
    std::wstring from = win32::Widen(tidy);
    from.push_back(L'\0');
    from.push_back(L'\0');
    SHFILEOPSTRUCTW operation{};
    operation.hwnd = owner;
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
