// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/win32/ListedIdentity.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstring>

#include "platform/os/win32/WinPath.h"

namespace platform::win32 {

namespace {

// The class is newer than the headers' default target; its value is fixed by the system.
constexpr auto kFileDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
// These bits are combined in MarkForDeletion: the first way sends 0x1 | 0x2 | 0x10 = 0x13, the
// second 0x3.
constexpr DWORD kDispositionDelete = 0x1;
constexpr DWORD kDispositionPosix = 0x2;
constexpr DWORD kDispositionIgnoreReadOnly = 0x10;

HANDLE Raw(void* handle) { return static_cast<HANDLE>(handle); }

}  // namespace

EntryHandle::EntryHandle(const std::wstring& longPath, unsigned long access) {
  HANDLE handle =
      CreateFileW(longPath.c_str(), access | FILE_READ_ATTRIBUTES,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  // CreateFileW reports failure as INVALID_HANDLE_VALUE, not null. handle_ then stays null, which
  // is what Valid() and Close() test.
  if (handle == INVALID_HANDLE_VALUE) {
    error_ = GetLastError();
  } else {
    handle_ = handle;
  }
}

EntryHandle::~EntryHandle() { Close(); }

// The entry now owns the handle and closes it. Pass an open handle only: INVALID_HANDLE_VALUE is
// not null and would count as valid.
EntryHandle EntryHandle::Adopt(void* handle) {
  EntryHandle entry;
  entry.handle_ = handle;
  return entry;
}

EntryHandle EntryHandle::Refused(unsigned long error) {
  EntryHandle entry;
  entry.error_ = error;
  return entry;
}

EntryHandle::EntryHandle(EntryHandle&& other) noexcept
    : handle_(other.handle_), error_(other.error_) {
  // The source gives up the handle, or both destructors would close it.
  other.handle_ = nullptr;
}

EntryHandle& EntryHandle::operator=(EntryHandle&& other) noexcept {
  // Without this test a self-move would close the handle and then keep its dead value.
  if (this != &other) {
    Close();
    handle_ = other.handle_;
    error_ = other.error_;
    other.handle_ = nullptr;
  }
  return *this;
}

void EntryHandle::Close() {
  if (handle_ != nullptr) CloseHandle(Raw(handle_));
  handle_ = nullptr;
}

// An answer of 0 alone does not tell success from failure; callers must look at error, which is
// set on both paths.
unsigned long EntryHandle::Attributes(unsigned long& error) const {
  FILE_BASIC_INFO basic{};
  if (!GetFileInformationByHandleEx(Raw(handle_), FileBasicInfo, &basic, sizeof basic)) {
    error = GetLastError();
    return 0;
  }
  error = 0;
  return basic.FileAttributes;
}

unsigned long EntryHandle::SetAttributes(unsigned long attributes) const {
  FILE_BASIC_INFO basic{};  // times of 0: left as they are
  // FileBasicInfo takes attributes of 0 as "leave unchanged", so clearing them all has to be
  // written as FILE_ATTRIBUTE_NORMAL.
  basic.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
  if (!SetFileInformationByHandle(Raw(handle_), FileBasicInfo, &basic, sizeof basic))
    return GetLastError();
  return 0;
}

// Zero never counts as an identity: an ID read as 0/0 with an index of 42 gives kFileIndex, and
// with an index of 0 gives kNone.
IdentitySource ChooseIdentitySource(bool fileIdRead, std::uint64_t idLow, std::uint64_t idHigh,
                                    bool indexRead, std::uint64_t index) {
  if (fileIdRead && (idLow != 0 || idHigh != 0)) return IdentitySource::kFileId;
  if (indexRead && index != 0) return IdentitySource::kFileIndex;
  return IdentitySource::kNone;
}

unsigned long EntryHandle::Identity(FolderIdentity& identity) const {
  identity = FolderIdentity{};
  FILE_ID_INFO id{};
  const bool idRead = GetFileInformationByHandleEx(Raw(handle_), FileIdInfo, &id, sizeof id) != 0;
  // Saved at once, because the index call below may overwrite the thread's last error.
  const DWORD idError = idRead ? 0 : GetLastError();
  std::uint64_t low = 0, high = 0;
  if (idRead) {
    static_assert(sizeof id.FileId.Identifier == 16);
    std::memcpy(&low, id.FileId.Identifier, 8);
    std::memcpy(&high, id.FileId.Identifier + 8, 8);
  }
  BY_HANDLE_FILE_INFORMATION info{};
  // The index is read only where the ID does not serve: a refused class, or an ID of zero.
  bool indexRead = false;
  if (!idRead || (low == 0 && high == 0))
    indexRead = GetFileInformationByHandle(Raw(handle_), &info) != 0;
  // The two 32-bit halves make one number: high 1 and low 2 give 0x100000002. When the index was
  // not read, info is still zeroed and the result is 0, which is not chosen.
  const std::uint64_t index =
      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  switch (ChooseIdentitySource(idRead, low, high, indexRead, index)) {
    case IdentitySource::kFileId:
      identity.volume = id.VolumeSerialNumber;
      identity.fileLow = low;
      identity.fileHigh = high;
      break;
    case IdentitySource::kFileIndex:
      identity.volume = info.dwVolumeSerialNumber;
      // The index fills the low half only; fileHigh keeps the value it was reset to above.
      identity.fileLow = index;
      break;
    case IdentitySource::kNone:
      // When both calls were refused, the error of the first is reported. When at least one
      // answered, but only with zero, there is no system error to pass on and ERROR_FILE_INVALID
      // stands for it.
      if (!idRead && !indexRead) return idError != 0 ? idError : GetLastError();
      return ERROR_FILE_INVALID;  // the file system names no file ID
  }
  // Set last, so every error return above leaves the identity as it was reset at the start.
  identity.known = true;
  return 0;
}

DispositionWay NextDispositionWay(DispositionWay failed, unsigned long error) {
  // Only "this way is not known here" moves on; any other answer is the system's verdict.
  const bool unknownWay = error == ERROR_INVALID_PARAMETER || error == ERROR_INVALID_FUNCTION ||
                          error == ERROR_NOT_SUPPORTED;
  if (!unknownWay) return DispositionWay::kNone;
  switch (failed) {
    case DispositionWay::kPosixIgnoreReadOnly:
      return DispositionWay::kPosix;
    case DispositionWay::kPosix:
      return DispositionWay::kClassic;
    default:
      return DispositionWay::kNone;
  }
}

// Tries the ways in the order NextDispositionWay gives, on the same handle, until one succeeds or
// the refusal is final. Where the Ex class is unknown, ERROR_INVALID_PARAMETER comes back twice
// and the classic way is tried third; ERROR_DIR_NOT_EMPTY on the first try is returned at once.
// The handle must have been opened with DELETE access.
unsigned long EntryHandle::MarkForDeletion(bool& posix) const {
  posix = false;
  for (DispositionWay way = DispositionWay::kPosixIgnoreReadOnly; way != DispositionWay::kNone;) {
    BOOL ok = FALSE;
    if (way == DispositionWay::kClassic) {
      FILE_DISPOSITION_INFO classic{TRUE};
      ok = SetFileInformationByHandle(Raw(handle_), FileDispositionInfo, &classic, sizeof classic);
    } else {
      FILE_DISPOSITION_INFO_EX ex{};
      ex.Flags = kDispositionDelete | kDispositionPosix |
                 (way == DispositionWay::kPosixIgnoreReadOnly ? kDispositionIgnoreReadOnly : 0);
      ok = SetFileInformationByHandle(Raw(handle_), kFileDispositionInfoEx, &ex, sizeof ex);
    }
    if (ok) {
      // Tells the caller whether the name goes at once or only when the last handle closes.
      posix = way != DispositionWay::kClassic;
      return 0;
    }
    const DWORD error = GetLastError();
    const DispositionWay next = NextDispositionWay(way, error);
    if (next == DispositionWay::kNone) return error;
    way = next;
  }
  return ERROR_INVALID_FUNCTION;
}

bool IsNameSurrogate(unsigned long attributes, unsigned long reparseTag) {
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return false;
  // A tag of 0 is what ReparseTagOf gives when it cannot read one; taking it as a link keeps an
  // unknown reparse point from passing for a real folder.
  return reparseTag == 0 || IsReparseTagNameSurrogate(reparseTag);
}

unsigned long ReparseTagOf(void* handle) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!GetFileInformationByHandleEx(Raw(handle), FileAttributeTagInfo, &tag, sizeof tag)) return 0;
  return (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? tag.ReparseTag : 0;
}

// A return of 0 covers both a folder found and nothing there, so callers must also look at
// identity.known. Attributes, identity and tag are all read through one handle, so they describe
// the same object even if the path is renamed meanwhile.
unsigned long ListedIdentityAt(const std::string& tidyPath, FolderIdentity& identity) {
  identity = FolderIdentity{};
  if (tidyPath.empty()) return 0;
  // Access 0 leaves just the FILE_READ_ATTRIBUTES the constructor adds, which is enough for the
  // queries below.
  EntryHandle entry(ExtendedPath(tidyPath), 0);
  if (!entry.Valid()) {
    const DWORD error = entry.Error();
    // These errors mean that no folder has this name, which is an answer. Others, such as
    // ERROR_ACCESS_DENIED, leave the question open and are returned.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
        error == ERROR_INVALID_NAME || error == ERROR_DIRECTORY) {
      return 0;
    }
    return error;
  }
  unsigned long error = 0;
  const unsigned long attributes = entry.Attributes(error);
  if (error != 0) return error;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return 0;
  FolderIdentity found;
  if (unsigned long idError = entry.Identity(found); idError != 0) return idError;
  found.link = IsNameSurrogate(attributes, ReparseTagOf(entry.Get()));
  // Copied out only once complete, with link filled in after Identity, which resets the whole
  // structure.
  identity = found;
  return 0;
}

}  // namespace platform::win32
