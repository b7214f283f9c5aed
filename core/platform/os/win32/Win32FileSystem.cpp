// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/win32/Win32FileSystem.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cwctype>
#include <initializer_list>
#include <utility>

#include "platform/PathForm.h"
#include "platform/os/win32/DirectoryListing.h"
#include "platform/os/win32/ErrorMode.h"
#include "platform/os/win32/ListedIdentity.h"
#include "platform/os/win32/WideText.h"
#include "platform/os/win32/Win32Error.h"
#include "platform/os/win32/WinPath.h"
#include "platform/text/Reasons.h"

namespace platform {

// Answers questions about drives and folders, and changes or deletes folders, reaching the system
// through the long-path form of the path given. Failures are FsErrors: most queries throw them,
// while the deletions return them in a list. Sizes and subfolder lists go through the shared
// sizeCache_, which is told to forget before attributes are changed or a tree is deleted. For a
// folder picked from a list, OpenListed checks the identity on an open handle, and the later
// attribute calls and the deletion use that same handle.
std::unique_ptr<FileSystem> CreateFileSystem() {
  win32::KeepSystemErrorBoxesAway();
  return std::make_unique<win32::Win32FileSystem>();
}

}  // namespace platform

namespace platform::win32 {

namespace {

// The bits callers can read and change. They are applied directly to Windows attribute words, so
// the kAttr values must equal the matching FILE_ATTRIBUTE ones.
constexpr int kAttributeBits = kAttrReadOnly | kAttrHidden | kAttrSystem;

// The attributes of the path, or INVALID_FILE_ATTRIBUTES with the error.
DWORD AttributesOf(const std::string& path, DWORD* error = nullptr) {
  // ExtendedPath would resolve an empty path to the working folder, so it is answered here as not
  // found.
  if (path.empty()) {
    if (error != nullptr) *error = ERROR_PATH_NOT_FOUND;
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attributes = GetFileAttributesW(ExtendedPath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES && error != nullptr) *error = GetLastError();
  return attributes;
}

// A full path without "." or ".." components, or a bare drive ("C:"): the only paths that
// name a folder whatever the working folder is.
bool IsAcceptedPath(const std::string& path) {
  return !DriveOfRoot(path).empty() || IsPlainAbsolutePath(path);
}

// Guards the throwing methods before the system is asked. Empty input gets its own reason; a
// relative path such as "a\b" gets ERROR_BAD_PATHNAME.
void RequireAcceptedPath(const std::string& path) {
  if (path.empty()) throw FsError(path, ERROR_PATH_NOT_FOUND, reasons::kNoFolderGiven);
  if (!IsAcceptedPath(path))
    throw FsError(path, ERROR_BAD_PATHNAME, reasons::kNotAPlainPathWindows);
}

// The folder's attributes; throws when it is not there or is no folder.
DWORD FolderAttributes(const std::string& path) {
  RequireAcceptedPath(path);
  DWORD error = 0;
  DWORD attributes = AttributesOf(path, &error);
  if (attributes == INVALID_FILE_ATTRIBUTES) throw WindowsError(path, error);
  // The system call succeeded on a file, so there is no last error to report and the code is
  // chosen here.
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    throw FsError(path, ERROR_DIRECTORY, reasons::kNotAFolder);
  return attributes;
}

// The drive letters the system has now, as "C:\" roots.
std::vector<std::wstring> LogicalDrives(const std::string& asked) {
  // Normally enough at once: 26 roots of three characters and a zero take 104, and the closing
  // zero makes 105.
  std::wstring buffer(128, L'\0');
  for (;;) {
    DWORD length = GetLogicalDriveStringsW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0) throw WindowsError(asked, GetLastError());
    // A result below the buffer's size is the number of characters copied, without the closing
    // zero. A larger one is the size needed, so the loop grows the buffer and asks again, which
    // also covers a drive added in between.
    if (length < buffer.size()) {
      buffer.resize(length);
      break;
    }
    buffer.resize(length + 1);
  }
  std::vector<std::wstring> roots;
  // Each root ends in a zero. For "C:\" and "D:\" the buffer holds 8 characters: the zeros are
  // found at 3 and 7, and start moves from 0 to 4 to 8, where the loop ends.
  for (std::size_t start = 0; start < buffer.size();) {
    std::size_t end = buffer.find(L'\0', start);
    if (end == std::wstring::npos) end = buffer.size();
    if (end > start) roots.push_back(buffer.substr(start, end - start));
    start = end + 1;
  }
  return roots;
}

// GetVolumeInformationW needs the trailing backslash; "C:" and "C:\" both give "C:\". The argument
// is not checked, so it has to begin with a drive letter and colon.
std::wstring RootOf(const std::string& drivePath) { return Widen(drivePath.substr(0, 2)) + L"\\"; }

// Both figures are those of the calling user: under per-user quotas they can be smaller than the
// volume's own.
struct DiskSpace {
  ULARGE_INTEGER freeToCaller{};
  ULARGE_INTEGER total{};
};

DiskSpace SpaceOf(const std::string& drivePath) {
  DiskSpace space;
  if (!GetDiskFreeSpaceExW(RootOf(drivePath).c_str(), &space.freeToCaller, &space.total, nullptr)) {
    throw WindowsError(drivePath, GetLastError());
  }
  return space;
}

}  // namespace

// Compares the letter, in any case, with the drives the system lists. The medium is not touched,
// so an empty optical drive still exists. Anything but a bare drive or its root gives false; a
// failure to list the drives throws.
bool Win32FileSystem::DriveExists(const std::string& path) const {
  std::string drive = DriveOfRoot(path);
  if (drive.empty()) return false;
  const wchar_t letter = static_cast<wchar_t>(std::toupper(static_cast<unsigned char>(drive[0])));
  for (const std::wstring& root : LogicalDrives(path)) {
    if (!root.empty() && static_cast<wchar_t>(std::towupper(root[0])) == letter) return true;
  }
  return false;
}

// The forgiving form of FolderPresent: where that throws, for example on access denied, this
// answers false. Callers that must tell "absent" from "unknown" need FolderPresent.
bool Win32FileSystem::FolderExists(const std::string& path) const {
  try {
    return FolderPresent(path);
  } catch (const FsError&) {
    return false;
  }
}

bool Win32FileSystem::FolderPresent(const std::string& path) const {
  if (!IsAcceptedPath(path)) return false;
  DWORD error = 0;
  DWORD attributes = AttributesOf(path, &error);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // Only these codes settle that no such folder is there. Others, such as ERROR_ACCESS_DENIED or
    // ERROR_NOT_READY, leave the question open and are thrown.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
        error == ERROR_INVALID_NAME || error == ERROR_DIRECTORY) {
      return false;
    }
    throw WindowsError(path, error);
  }
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Win32FileSystem::FolderIsLink(const std::string& path) const {
  if (!IsAcceptedPath(path)) return false;
  DWORD attributes = AttributesOf(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
    return false;
  EntryHandle entry(ExtendedPath(path), 0);
  // A reparse folder that cannot be opened counts as a link, the cautious answer. Otherwise its
  // tag decides, so a cloud placeholder is not a link.
  return !entry.Valid() || IsNameSurrogate(attributes, ReparseTagOf(entry.Get()));
}

// Unlike the folder queries this also takes relative paths, resolved by ExtendedPath. An error
// counts as absence.
bool Win32FileSystem::FileExists(const std::string& path) const {
  DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string Win32FileSystem::DrivePathOf(const std::string& path) const {
  if (!DriveExists(path)) throw FsError(path, ERROR_INVALID_DRIVE, reasons::kNotADrive);
  return DriveOfRoot(path);
}

std::string Win32FileSystem::FolderPathOf(const std::string& path) const {
  // Called only for its throws; the attributes are not needed.
  FolderAttributes(path);
  return TidyPath(path);
}

double Win32FileSystem::DriveTotalSize(const std::string& drivePath) const {
  // A double holds whole bytes exactly up to 2^53, about 9 petabytes.
  return static_cast<double>(SpaceOf(drivePath).total.QuadPart);
}

double Win32FileSystem::DriveFreeSpace(const std::string& drivePath) const {
  return static_cast<double>(SpaceOf(drivePath).freeToCaller.QuadPart);
}

std::string Win32FileSystem::DriveVolumeName(const std::string& drivePath) const {
  wchar_t name[MAX_PATH + 1] = {};
  if (!GetVolumeInformationW(RootOf(drivePath).c_str(), name, MAX_PATH + 1, nullptr, nullptr,
                             nullptr, nullptr, 0)) {
    throw WindowsError(drivePath, GetLastError());
  }
  return Narrow(name);
}

// Works on the text alone, so the folder need not exist: "C:\a\b\" gives "b", and a root such as
// "C:" gives "C:\".
std::string Win32FileSystem::FolderName(const std::string& folderPath) const {
  return LastComponent(TidyPath(folderPath));
}

int Win32FileSystem::GetAttributes(const std::string& folderPath) const {
  return static_cast<int>(FolderAttributes(folderPath)) & kAttributeBits;
}

void Win32FileSystem::SetAttributes(const std::string& folderPath, int mask) const {
  RequireAcceptedPath(folderPath);
  EntryHandle entry(ExtendedPath(folderPath), FILE_WRITE_ATTRIBUTES);
  if (!entry.Valid()) throw WindowsError(folderPath, entry.Error());
  SetAttributesOn(entry, folderPath, mask);
}

// Reads, writes and reads again on one handle, so the comparison concerns a single folder even if
// the path is renamed meanwhile. A shortfall is thrown with code 0, since no call failed; the bits
// that did take are not rolled back.
void Win32FileSystem::SetAttributesOn(const EntryHandle& entry, const std::string& folderPath,
                                      int mask) const {
  // Comes first so that the throws below cannot skip it.
  sizeCache_.Forget();
  unsigned long error = 0;
  const DWORD current = entry.Attributes(error);
  if (error != 0) throw WindowsError(folderPath, error);
  if ((current & FILE_ATTRIBUTE_DIRECTORY) == 0)
    throw FsError(folderPath, ERROR_DIRECTORY, reasons::kNotAFolder);
  if (DWORD refused = entry.SetAttributes(AttributesToWrite(current, mask)); refused != 0)
    throw WindowsError(folderPath, refused);
  const DWORD now = entry.Attributes(error);
  if (error != 0) throw WindowsError(folderPath, error);
  const std::string shortfall = AttributeChangeShortfall(
      static_cast<int>(current) & kAttributeBits, mask, static_cast<int>(now) & kAttributeBits);
  if (!shortfall.empty()) throw FsError(folderPath, 0, shortfall);
}

// A read-only folder with the archive bit is 0x31; with mask 0x2 (hidden), dropping the directory
// bit leaves 0x21, dropping the three changeable bits 0x20, and adding the mask gives 0x22.
unsigned long AttributesToWrite(unsigned long current, int mask) {
  constexpr DWORD kSystemOnly =
      FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_COMPRESSED |
      FILE_ATTRIBUTE_ENCRYPTED | FILE_ATTRIBUTE_SPARSE_FILE | FILE_ATTRIBUTE_DEVICE |
      0x00008000 /* integrity stream */ | 0x00040000 /* recall on open */ |
      0x00400000 /* recall on data access */;
  return (current & ~kSystemOnly & ~static_cast<DWORD>(kAttributeBits)) |
         (static_cast<DWORD>(mask) & kAttributeBits);
}

// With before 0, mask 3 and after 1, changed is 3, refused is 2 and applied is 1: read-only took,
// hidden did not. Bits to be cleared count in the same way. Since refused compares after with the
// mask, a bit that was to stay but ended up different is reported too.
std::string AttributeChangeShortfall(int before, int mask, int after) {
  const int changed = (before ^ mask) & kAttributeBits;
  const int refused = (after ^ mask) & kAttributeBits;
  if (refused == 0) return {};
  const int applied = changed & ~refused;
  auto names = [](int bits) {
    std::string which;
    for (const auto& [bit, name] : {std::pair{kAttrReadOnly, reasons::kReadOnlyAttribute},
                                    std::pair{kAttrHidden, reasons::kHiddenAttribute},
                                    std::pair{kAttrSystem, reasons::kSystemAttribute}}) {
      if ((bits & bit) == 0) continue;
      if (!which.empty()) which += "・";
      which += name;
    }
    return which;
  };
  if (applied == 0) return reasons::AttributesRefused(names(refused));
  return reasons::AttributesPartlyApplied(names(applied), names(refused));
}

double Win32FileSystem::FolderSize(const std::string& folderPath) const {
  const std::string tidy = TidyPath(folderPath);
  // Asked before the cache, so a folder that has gone throws instead of getting a remembered size.
  FolderAttributes(tidy);
  // A factory, so no lister is built unless the cache asks for one. It captures tidy by reference
  // and must not be kept beyond this call.
  return sizeCache_.FolderSize(
      tidy, [&] { return std::make_unique<Win32DirectoryLister>(ExtendedPath(tidy)); });
}

double Win32FileSystem::FolderSizeOf(const Folder& folder) const {
  const SizedFolder* node = sizeCache_.NodeOf(folder);
  if (node == nullptr) return FolderSize(folder.Path());
  FolderAttributes(folder.Path());  // it is still a folder, as FolderSize asks
  return sizeCache_.SizeOf(*node, folder.Path());
}

ReadableSize Win32FileSystem::ReadableSizeOf(const Folder& folder) const {
  const std::string tidy = TidyPath(folder.Path());
  FolderAttributes(tidy);  // it is still a folder, as FolderSize asks
  if (const SizedFolder* node = sizeCache_.NodeOf(folder))
    return sizeCache_.ReadableSizeOf(*node, folder.Path());
  return sizeCache_.ReadableFolderSize(
      tidy, [&] { return std::make_unique<Win32DirectoryLister>(ExtendedPath(tidy)); });
}

std::vector<Folder> Win32FileSystem::SubFoldersOf(const Folder& folder) const {
  if (const SizedFolder* node = sizeCache_.NodeOf(folder)) {
    // A false result means the cache has no answer, which differs from an empty list of
    // subfolders; control then falls through to the base class.
    if (auto known = sizeCache_.SubFoldersOf(*this, *node, folder.Path())) return std::move(*known);
  } else if (sizeCache_.Active()) {
    // The top of an add: found by its path once; its subfolders then carry their nodes.
    if (auto known = sizeCache_.SubFoldersOf(*this, TidyPath(folder.Path())))
      return std::move(*known);
  }
  return FileSystem::SubFoldersOf(folder);
}

std::vector<std::string> Win32FileSystem::SubFolderPaths(const std::string& folderPath) const {
  const std::string tidy = TidyPath(folderPath);
  // A cached answer returns before the folder check below, so it costs no system call.
  if (auto known = sizeCache_.SubFolderPaths(tidy)) return std::move(*known);
  FolderAttributes(tidy);
  std::vector<std::string> names;
  DWORD error = ListDirectory(ExtendedPath(tidy), [&](const ListedEntry& entry) {
    if (entry.IsDirectory() && !entry.IsLink()) names.push_back(Narrow(entry.name));
  });
  // A listing that fails midway throws; the names gathered so far are not returned as if complete.
  if (error != 0) throw WindowsError(tidy, error);
  // The system's order depends on the file system. Bytes compare as unsigned, so "Zoo" comes
  // before "apple" and non-ASCII names after both.
  std::sort(names.begin(), names.end());
  std::vector<std::string> paths;
  paths.reserve(names.size());
  for (const std::string& name : names) paths.push_back(ChildPath(tidy, name));
  return paths;
}

bool Win32FileSystem::SameFolder(const std::string& a, const std::string& b) const {
  // Each path's folder, a link at the path followed (the folder it leads to is the one meant).
  auto identity = [](const std::string& path, FolderIdentity& id) {
    if (path.empty()) return false;
    // BACKUP_SEMANTICS is required to open a directory at all. Leaving out OPEN_REPARSE_POINT is
    // what makes the call follow a link, and the full sharing keeps other programs' access
    // unhindered.
    HANDLE handle = CreateFileW(ExtendedPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    EntryHandle entry = EntryHandle::Adopt(handle);
    unsigned long error = 0;
    const unsigned long attributes = entry.Attributes(error);
    return error == 0 && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && entry.Identity(id) == 0;
  };
  FolderIdentity ia, ib;
  // A failure on either side gives false, so even two equal paths are not the same folder when it
  // cannot be opened.
  return identity(a, ia) && identity(b, ib) && ia.Same(ib);
}

std::vector<FsError> Win32FileSystem::DeleteFolder(const std::string& folderPath) const {
  sizeCache_.Forget();
  if (!IsAcceptedPath(folderPath))
    return {FsError(folderPath, ERROR_BAD_PATHNAME, reasons::kNotAPlainPathWindows)};
  const std::string tidy = TidyPath(folderPath);
  // Needs the tidied path: a bare "C:" has become "C:\" by now, which IsRootPath recognizes.
  if (IsRootPath(tidy)) return {FsError(tidy, 0, reasons::kDriveNotDeleted)};
  return DeleteTree(tidy);
}

namespace {

// The entry at the tidied path opened as itself with the access asked (or less, where only
// reading is allowed), checked on that handle to be the listed folder; throws otherwise.
EntryHandle OpenAsListed(const std::string& tidy, const FolderIdentity& listed,
                         std::initializer_list<unsigned long> accesses) {
  EntryHandle entry;
  // Accesses go from the most wanted to the least. Only ERROR_ACCESS_DENIED moves on to the next,
  // as asking for less cannot cure other errors.
  for (unsigned long access : accesses) {
    entry = EntryHandle(ExtendedPath(tidy), access);
    if (entry.Valid() || entry.Error() != ERROR_ACCESS_DENIED) break;
  }
  if (!entry.Valid()) throw WindowsError(tidy, entry.Error());
  unsigned long error = 0;
  const unsigned long attributes = entry.Attributes(error);
  if (error != 0) throw WindowsError(tidy, error);
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    throw FsError(tidy, ERROR_FILE_INVALID, reasons::kNotTheListedFolder);
  FolderIdentity now;
  if (unsigned long idError = entry.Identity(now); idError != 0) throw WindowsError(tidy, idError);
  now.link = IsNameSurrogate(attributes, ReparseTagOf(entry.Get()));
  // The link flag is compared as well, because a folder turned into a junction in place keeps its
  // file ID.
  if (!listed.Same(now) || listed.link != now.link)
    throw FsError(tidy, ERROR_FILE_INVALID, reasons::kNotTheListedFolder);
  return entry;
}

// A folder held open after its identity was checked. It keeps a reference to the file system, so
// it must not outlive it. Attributes are read and set through the handle, and path_ serves there
// only for error texts.
class Win32ListedFolder : public ListedFolder {
 public:
  Win32ListedFolder(const Win32FileSystem& fs, std::string path, FolderIdentity listed,
                    EntryHandle entry)
      : fs_(fs), path_(std::move(path)), listed_(listed), entry_(std::move(entry)) {}
  int Attributes() const override {
    unsigned long error = 0;
    const unsigned long attributes = entry_.Attributes(error);
    if (error != 0) throw WindowsError(path_, error);
    return static_cast<int>(attributes) & kAttributeBits;
  }
  void SetAttributes(int mask) const override { fs_.SetAttributesOn(entry_, path_, mask); }
  std::vector<FsError> Delete() const override {
    // The walk below goes by path: it starts only while the path still leads to what is open.
    FolderIdentity now;
    if (DWORD error = ListedIdentityAt(path_, now); error != 0) return {WindowsError(path_, error)};
    if (!now.known) return {};  // gone already
    if (!listed_.Same(now) || now.link)
      return {FsError(path_, ERROR_FILE_INVALID, reasons::kNotTheListedFolder)};
    // Gives the handle away, so the object is spent: its attribute methods must not be called
    // afterwards. The early returns above leave the handle in place.
    return fs_.DeleteListedTree(path_, std::move(entry_));
  }

 private:
  const Win32FileSystem& fs_;
  std::string path_;
  FolderIdentity listed_;
  // Mutable because Delete is const in the interface yet has to move the handle out.
  mutable EntryHandle entry_;
};

}  // namespace

// Expects a path already tidied, since the root test looks for backslashes. The handle is moved
// along, so the deletion starts on the folder that was checked and not on whatever the path names
// by then.
std::vector<FsError> Win32FileSystem::DeleteListedTree(const std::string& tidy,
                                                       EntryHandle top) const {
  sizeCache_.Forget();
  if (IsRootPath(tidy)) return {FsError(tidy, 0, reasons::kDriveNotDeleted)};
  return DeleteTree(tidy, std::move(top));
}

// A path that is not accepted gives an empty identity instead of an error, unlike OpenListed,
// which throws for it.
FolderIdentity Win32FileSystem::ListedIdentityOf(const std::string& path) const {
  if (!IsAcceptedPath(path)) return {};
  const std::string tidy = TidyPath(path);
  FolderIdentity identity;
  if (DWORD error = ListedIdentityAt(tidy, identity); error != 0) throw WindowsError(path, error);
  return identity;
}

std::unique_ptr<ListedFolder> Win32FileSystem::OpenListed(const std::string& path,
                                                          const FolderIdentity& listed) const {
  RequireAcceptedPath(path);
  const std::string tidy = TidyPath(path);
  if (listed.link) throw FsError(tidy, 0, reasons::kLinkHasNoAttributes);
  // The last resort, access 0, still allows the attributes to be read where writing and deleting
  // are denied.
  EntryHandle entry =
      OpenAsListed(tidy, listed, {DELETE | FILE_WRITE_ATTRIBUTES, FILE_WRITE_ATTRIBUTES, 0});
  return std::make_unique<Win32ListedFolder>(*this, tidy, listed, std::move(entry));
}

std::vector<FsError> Win32FileSystem::DeleteFolder(const std::string& folderPath,
                                                   const FolderIdentity& listed) const {
  if (!IsAcceptedPath(folderPath))
    return {FsError(folderPath, ERROR_BAD_PATHNAME, reasons::kNotAPlainPathWindows)};
  const std::string tidy = TidyPath(folderPath);
  EntryHandle entry;
  try {
    // Both attempts include DELETE: unlike OpenListed, there is no use in falling back to a handle
    // that cannot delete. A listed link is accepted here, and the link itself is what gets opened.
    entry = OpenAsListed(tidy, listed, {DELETE | FILE_WRITE_ATTRIBUTES, DELETE});
  } catch (const FsError& error) {
    // Relies on WindowsError keeping the system's code. Other failures, including a changed
    // identity, come back as the single entry of the list.
    if (error.Code() == ERROR_FILE_NOT_FOUND || error.Code() == ERROR_PATH_NOT_FOUND)
      return {};  // gone already: nothing to do
    return {error};
  }
  return DeleteListedTree(tidy, std::move(entry));
}

}  // namespace platform::win32
