// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/linux/FreedesktopTrash.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/PathForm.h"
#include "platform/os/linux/FileIdentity.h"
#include "platform/os/linux/ListedEntry.h"
#include "platform/os/linux/MountTable.h"
#include "platform/os/linux/TrashFolders.h"
#include "platform/os/linux/TrashRecord.h"
#include "platform/os/posix/PathText.h"
#include "platform/text/Reasons.h"

namespace platform {

std::unique_ptr<FolderTrash> CreateFolderTrash() {
  return std::make_unique<posix::FreedesktopTrash>();
}

}  // namespace platform

namespace platform::posix {

namespace {

constexpr std::size_t kRecordSuffixLength = 10;  // ".trashinfo"
constexpr int kNameTries = 10000;

// A folder without its owner's write permission cannot be moved to another folder (its ".."
// entry is rewritten): for the move its owner gets it, and afterwards, whatever became of the
// move, the folder has its exact mode again. Only for a folder of our own, through the
// descriptor of exactly the listed folder.
class WritableForTheMove {
 public:
  explicit WritableForTheMove(const OpenedEntry& opened) : access_(opened.Access()) {
    const mode_t mode = opened.identity.mode;
    if (!S_ISDIR(mode) || (mode & S_IWUSR) != 0 || opened.identity.owner != ::geteuid()) return;
    mode_ = mode & 07777;
    changed_ = ::chmod(access_.c_str(), mode_ | S_IWUSR) == 0;
  }
  ~WritableForTheMove() { Restore(); }
  WritableForTheMove(const WritableForTheMove&) = delete;
  WritableForTheMove& operator=(const WritableForTheMove&) = delete;

  void Restore() {
    if (changed_) ::chmod(access_.c_str(), mode_);
    changed_ = false;
  }

 private:
  std::string access_;
  mode_t mode_ = 0;
  bool changed_ = false;
};

// Nearest existing folder at or above path: its device (following links), or 0.
dev_t DeviceOfNearest(std::string path) {
  for (;;) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return st.st_dev;
    if (path == "/") return 0;
    path = ParentPath(path);
  }
}

// The trash folder's own folders and what is in them: every home trash (found by identity,
// so no link or second spelling hides one) and every volume trash at the top of a file
// system (by the real path the kernel has). A link listed as a link is judged by where it
// is and by where it leads: it shows the user the trash.
bool IsTrashItself(const OpenedEntry& opened, bool link, const std::string& realPath,
                   const std::vector<MountEntry>& mounts) {
  const auto homeTrashes = HomeTrashKeys();
  if (AtOrBelow(link ? opened.parent.Get() : opened.entry.Get(), homeTrashes)) return true;
  if (!realPath.empty() && InVolumeTrash(mounts, realPath)) return true;
  if (link) {
    UniqueFd target(
        ::openat(opened.parent.Get(), opened.name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (target.Valid()) {
      if (AtOrBelow(target.Get(), homeTrashes)) return true;
      const std::string targetPath = KernelPathOf(target.Get());
      if (!targetPath.empty() && InVolumeTrash(mounts, targetPath)) return true;
    }
  }
  return false;
}

// The record's Path: the full path for the home trash; for a volume's trash the path below
// its mount point, so the record stays true wherever the volume is mounted next time.
std::string RecordPath(const std::string& tidyPath, const std::string& realPath,
                       const std::string& topdir) {
  if (topdir.empty()) return tidyPath;
  for (const std::string* path : {&tidyPath, &realPath}) {
    if (topdir == "/" && path->size() > 1) return path->substr(1);
    if (path->size() > topdir.size() + 1 && path->compare(0, topdir.size(), topdir) == 0 &&
        (*path)[topdir.size()] == '/')
      return path->substr(topdir.size() + 1);
  }
  return tidyPath;  // not reached: the folder lies below its own mount point
}

}  // namespace

void FreedesktopTrash::MoveToTrash(const std::string& path, const FolderIdentity& listed) const {
  if (path.empty()) throw FsError(path, ENOENT, reasons::kNoFolderGiven);
  if (!IsPlainAbsolutePath(path)) throw FsError(path, EINVAL, reasons::kNotAPlainPathToTrashPosix);
  const std::string tidy = TidyPath(path);
  if (tidy == "/") throw FsError(path, 0, reasons::kDriveNotTrashed);

  OpenedEntry opened;
  int error = 0;
  switch (OpenListedEntry(tidy, listed, opened, &error)) {
    case EntryCheck::kSame:
      break;
    case EntryCheck::kGone:
      throw FsError(path, ENOENT, TrashSystemReason(ENOENT));
    case EntryCheck::kNotListed:
      throw FsError(path, ESTALE, reasons::kNotTheListedFolder);
    case EntryCheck::kUnreachable:
      throw FsError(path, error, TrashSystemReason(error));
  }
  const bool link = S_ISLNK(opened.identity.mode);

  // Read anew only when the kernel says the mounts changed: a move of many entries reads the
  // table once.
  std::shared_ptr<const std::vector<MountEntry>> table;
  try {
    table = mounts_.Current();
  } catch (const FsError& failure) {
    throw FsError(path, failure.Code(), reasons::kNotTrashed);
  }
  const std::vector<MountEntry>& mounts = *table;
  // Where the folder really is: the kernel's path of the parent it was reached from.
  const std::string parentReal = KernelPathOf(opened.parent.Get());
  const std::string realPath = parentReal.empty() ? "" : ChildPath(parentReal, opened.name);
  if (!link && ((opened.identity.mountRootKnown && opened.identity.mountRoot) ||
                (!realPath.empty() && FindMount(mounts, realPath))))
    throw FsError(path, 0, reasons::kDriveNotTrashed);
  if (IsTrashItself(opened, link, realPath, mounts))
    throw FsError(path, 0, reasons::kTrashItselfNotTrashed);

  // Which trash: the home trash for a folder on its file system, else the volume's own.
  const auto dataHome = HomeDataFolder();
  if (!dataHome) throw FsError(path, 0, reasons::kNoHomeFolder);
  const dev_t device = opened.identity.device;
  struct stat homeTrash {};
  const bool homeTrashExists = ::stat(ChildPath(*dataHome, "Trash").c_str(), &homeTrash) == 0;
  const dev_t homeDevice = DeviceOfNearest(*dataHome);
  TrashFolders trash;
  if (homeTrashExists ? device == homeTrash.st_dev : device == homeDevice) {
    trash = OpenHomeTrash(*dataHome, path);
  } else if (homeTrashExists && device == homeDevice) {
    throw FsError(path, EXDEV, reasons::kTrashOnOtherFileSystem);
  } else {
    const auto mount = MountOf(mounts, realPath.empty() ? tidy : realPath);
    if (!mount) throw FsError(path, 0, reasons::kNoTrashOnVolume);
    trash = OpenVolumeTrash(mount->mountPoint, device, path);
  }
  if (!link) {
    struct stat entry {};
    if (::fstat(opened.entry.Get(), &entry) == 0 &&
        AtOrBelow(trash.files.Get(), {{entry.st_dev, entry.st_ino}}))
      throw FsError(path, EINVAL, reasons::kTrashLiesInside);
  }

  long nameMax = ::fpathconf(trash.info.Get(), _PC_NAME_MAX);
  if (nameMax <= 0) nameMax = 255;
  const std::string text = TrashRecordText(
      EscapeTrashPath(RecordPath(tidy, realPath, trash.topdir)), std::time(nullptr));
  for (int n = 1; n <= kNameTries; ++n) {
    // The name in the trash keeps the folder's, so a person looking into files/ knows it.
    const std::string name = n == 1 ? opened.name : opened.name + "." + std::to_string(n);
    if (name.size() + kRecordSuffixLength > static_cast<std::size_t>(nameMax))
      throw FsError(path, ENAMETOOLONG, reasons::kTrashRecordNameTooLong);
    struct stat taken {};
    if (::fstatat(trash.files.Get(), name.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0) continue;
    if (errno != ENOENT) throw TrashFolderRefusal(path, errno, ChildPath(trash.path, "files"));

    std::int64_t recordTime = 0;
    if (int written = WriteTrashRecord(trash.info.Get(), name, text, &recordTime); written != 0) {
      if (written == EEXIST) continue;
      if (written == ENAMETOOLONG) throw FsError(path, written, reasons::kTrashRecordNameTooLong);
      throw TrashFolderRefusal(path, written, ChildPath(trash.path, "info"));
    }

    WritableForTheMove writable(opened);
    const int moved = ::renameat2(opened.parent.Get(), opened.name.c_str(), trash.files.Get(),
                                  name.c_str(), RENAME_NOREPLACE);
    const int moveError = moved == 0 ? 0 : errno;
    writable.Restore();
    if (moved != 0) {
      RemoveTrashRecord(trash.info.Get(), name);
      if (moveError == EEXIST) continue;  // taken in files/ since it was looked at
      if (moveError == EXDEV) throw FsError(path, moveError, reasons::kTrashOnOtherFileSystem);
      throw FsError(path, moveError, TrashSystemReason(moveError));
    }

    // The name in the parent may have been given to something else after the folder was
    // opened: what went must be the listed folder, or it goes straight back.
    FileIdentity arrived;
    if (IdentityOf(trash.files.Get(), name.c_str(), arrived) != 0 ||
        arrived.device != opened.identity.device || arrived.inode != opened.identity.inode) {
      if (::renameat2(trash.files.Get(), name.c_str(), opened.parent.Get(), opened.name.c_str(),
                      RENAME_NOREPLACE) == 0)
        RemoveTrashRecord(trash.info.Get(), name);
      throw FsError(path, ESTALE, reasons::kNotTheListedFolder);
    }

    // The trash's cache of folder sizes learns the new folder; where its size cannot be
    // told, the cache is left as it was (a folder it does not list is summed by its reader).
    std::uint64_t size = 0;
    if (!link && TreeDiskUsage(trash.files.Get(), name, size))
      UpdateDirectorySizes(trash.trash.Get(), name, size, recordTime);
    return;
  }
  throw FsError(path, EEXIST, reasons::kTrashNoFreeName);
}

}  // namespace platform::posix
