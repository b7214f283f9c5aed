// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/linux/TrashFolders.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/PathForm.h"
#include "platform/os/linux/FileIdentity.h"
#include "platform/os/linux/PathAccess.h"
#include "platform/os/posix/PathText.h"
#include "platform/text/Reasons.h"
#include "platform/text/SystemErrorText.h"

namespace platform::posix {

namespace {

std::optional<std::string> AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return std::nullopt;
  return TidyPath(value);
}

int MakeDir(int at, const char* name) {
  return ::mkdirat(at, name, 0700) == 0 || errno == EEXIST ? 0 : errno;
}

// Opens name in at as a folder of this user's own, never following a link.
UniqueFd OpenOwnFolder(int at, const char* name, int& error) {
  UniqueFd fd(::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.Valid()) {
    error = errno;
    return fd;
  }
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) {
    error = errno;
    return UniqueFd();
  }
  if (st.st_uid != ::geteuid()) {
    error = ENOTDIR;  // told as "not a folder of ours"
    return UniqueFd();
  }
  error = 0;
  return fd;
}

// files/ and info/ of an opened trash, made where missing, and both writable: checked before
// anything is written, so a trash that cannot take the folder is told about by its name.
void OpenInside(TrashFolders& trash, const std::string& folderPath) {
  for (const char* sub : {"files", "info"}) {
    const std::string subPath = ChildPath(trash.path, sub);
    // A folder that cannot be made is the fault of the one it would be made in.
    if (int error = MakeDir(trash.trash.Get(), sub); error != 0)
      throw TrashFolderRefusal(folderPath, error, trash.path);
    int error = 0;
    UniqueFd fd = OpenOwnFolder(trash.trash.Get(), sub, error);
    if (!fd.Valid()) throw TrashFolderRefusal(folderPath, error, subPath);
    if (::faccessat(trash.trash.Get(), sub, W_OK | X_OK, AT_EACCESS) != 0)
      throw TrashFolderRefusal(folderPath, errno, subPath);
    (sub[0] == 'f' ? trash.files : trash.info) = std::move(fd);
  }
}

bool IsVolumeTrashName(std::string_view name) {
  if (name == ".Trash") return true;
  constexpr std::string_view kPrefix = ".Trash-";
  if (name.size() <= kPrefix.size() || name.substr(0, kPrefix.size()) != kPrefix) return false;
  for (char c : name.substr(kPrefix.size()))
    if (c < '0' || c > '9') return false;
  return true;
}

std::string_view FirstComponent(std::string_view relative) {
  while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
  return relative.substr(0, relative.find('/'));
}

// The part of path below prefix ("" for prefix itself); nullopt when prefix does not lead it.
std::optional<std::string_view> Below(std::string_view path, std::string_view prefix) {
  if (prefix == "/") return path.substr(1);
  if (path.substr(0, prefix.size()) != prefix) return std::nullopt;
  if (path.size() == prefix.size()) return std::string_view();
  if (path[prefix.size()] != '/') return std::nullopt;
  return path.substr(prefix.size() + 1);
}

}  // namespace

std::string TrashSystemReason(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case ENOENT:
    case ENOTDIR:
    case EROFS:
    case ENOSPC:
    case EDQUOT:
    case EIO:
    case ENAMETOOLONG:
    case ELOOP:
    case EBUSY:
    case ETXTBSY:
    case EMFILE:
    case ENFILE:
      return SystemErrorReason(error);
    case EXDEV:
      return reasons::kTrashOnOtherFileSystem;
    default:
      return std::string(reasons::kNotTrashed) + " " + reasons::ErrorNumber(error);
  }
}

FsError TrashFolderRefusal(const std::string& folderPath, int error,
                           const std::string& trashFolder) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      return FsError(folderPath, error, reasons::TrashFolderNotWritable(trashFolder));
    case ELOOP:
    case ENOTDIR:
    case EEXIST:
      return FsError(folderPath, error, reasons::TrashFolderNotUsable(trashFolder));
    case ENOSPC:
    case EDQUOT:
      return FsError(folderPath, error, reasons::kTrashDiskFull);
    default:
      return FsError(folderPath, error, TrashSystemReason(error));
  }
}

std::optional<std::string> HomeDataFolder() {
  if (auto data = AbsoluteVariable("XDG_DATA_HOME")) return data;
  if (auto home = AbsoluteVariable("HOME")) return ChildPath(*home, ".local/share");
  return std::nullopt;
}

TrashFolders OpenHomeTrash(const std::string& dataHome, const std::string& folderPath) {
  // The data folder and the folders above it that are missing, each for the user alone.
  for (std::size_t slash = 1; slash != std::string::npos;) {
    slash = dataHome.find('/', slash + 1);
    const std::string part = dataHome.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
      throw TrashFolderRefusal(folderPath, errno, ParentPath(part));
  }
  TrashFolders trash;
  trash.path = ChildPath(dataHome, "Trash");
  if (::mkdir(trash.path.c_str(), 0700) != 0 && errno != EEXIST)
    throw TrashFolderRefusal(folderPath, errno, dataHome);
  // The home trash itself may be a link the user made to a folder elsewhere.
  trash.trash = OpenPath(trash.path, O_RDONLY | O_DIRECTORY);
  if (!trash.trash.Valid()) throw TrashFolderRefusal(folderPath, errno, trash.path);
  OpenInside(trash, folderPath);
  return trash;
}

TrashFolders OpenVolumeTrash(const std::string& topdir, dev_t device,
                             const std::string& folderPath) {
  UniqueFd top = OpenPath(topdir, O_PATH | O_DIRECTORY);
  struct stat topStat {};
  if (!top.Valid() || ::fstat(top.Get(), &topStat) != 0 || topStat.st_dev != device)
    throw FsError(folderPath, 0, reasons::kNoTrashOnVolume);
  const std::string uid = std::to_string(::geteuid());
  TrashFolders trash;

  // The administrator's shared trash, only when it is a real folder with the sticky bit (so
  // no user can take another's folder in it), and then only a folder of ours in it.
  struct stat shared {};
  if (::fstatat(top.Get(), ".Trash", &shared, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISDIR(shared.st_mode) && (shared.st_mode & S_ISVTX) != 0) {
    UniqueFd sharedFd(::openat(top.Get(), ".Trash", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened {};
    int error = 0;
    if (sharedFd.Valid() && ::fstat(sharedFd.Get(), &opened) == 0 &&
        opened.st_ino == shared.st_ino && (opened.st_mode & S_ISVTX) != 0 &&
        MakeDir(sharedFd.Get(), uid.c_str()) == 0) {
      trash.trash = OpenOwnFolder(sharedFd.Get(), uid.c_str(), error);
      trash.path = ChildPath(ChildPath(topdir, ".Trash"), uid);
    }
  }
  // Else the user's own trash on the volume.
  if (!trash.trash.Valid()) {
    const std::string name = ".Trash-" + uid;
    trash.path = ChildPath(topdir, name);
    // A volume whose top this user may not write has no trash for this user.
    if (int error = MakeDir(top.Get(), name.c_str()); error != 0) {
      if (error == EACCES || error == EPERM || error == EROFS)
        throw FsError(folderPath, error, reasons::kNoTrashOnVolume);
      throw TrashFolderRefusal(folderPath, error, trash.path);
    }
    int error = 0;
    trash.trash = OpenOwnFolder(top.Get(), name.c_str(), error);
    if (!trash.trash.Valid()) throw TrashFolderRefusal(folderPath, error, trash.path);
  }
  trash.topdir = topdir;
  OpenInside(trash, folderPath);
  return trash;
}

std::vector<FileKey> HomeTrashKeys() {
  std::vector<FileKey> keys;
  std::vector<std::string> places;
  if (auto data = AbsoluteVariable("XDG_DATA_HOME")) places.push_back(ChildPath(*data, "Trash"));
  if (auto home = AbsoluteVariable("HOME"))
    places.push_back(ChildPath(*home, ".local/share/Trash"));
  for (const auto& place : places) {
    struct stat st {};
    if (::stat(place.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      keys.emplace_back(st.st_dev, st.st_ino);
  }
  return keys;
}

bool AtOrBelow(int dirFd, const std::vector<FileKey>& keys) {
  if (keys.empty()) return false;
  UniqueFd current(::openat(dirFd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!current.Valid()) return false;
  FileKey previous{0, 0};
  // Deep enough for any path the system resolves; a loop of ".." cannot happen, but stay bounded.
  for (int level = 0; level < PATH_MAX; ++level) {
    struct stat st {};
    if (::fstat(current.Get(), &st) != 0) return false;
    const FileKey key{st.st_dev, st.st_ino};
    if (key == previous) return false;  // the root is its own parent
    for (const auto& wanted : keys)
      if (key == wanted) return true;
    previous = key;
    UniqueFd parent(::openat(current.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!parent.Valid()) return false;
    current = std::move(parent);
  }
  return false;
}

std::optional<MountEntry> MountOf(const std::vector<MountEntry>& mounts,
                                  const std::string& realPath) {
  const MountEntry* best = nullptr;
  for (const auto& mount : mounts) {
    if (!Below(realPath, mount.mountPoint)) continue;
    if (best == nullptr || mount.mountPoint.size() >= best->mountPoint.size()) best = &mount;
  }
  if (best == nullptr) return std::nullopt;
  return *best;
}

bool InVolumeTrash(const std::vector<MountEntry>& mounts, const std::string& realPath) {
  auto mount = MountOf(mounts, realPath);
  if (!mount) return false;
  const std::string_view rest = *Below(realPath, mount->mountPoint);
  // By the mount point, and by the place in the file system itself (a bind mount of a
  // folder inside a trash shows the trash's name only in the mount's root).
  if (IsVolumeTrashName(FirstComponent(rest))) return true;
  const std::string inside = mount->root == "/" ? "" : mount->root + "/" + std::string(rest);
  return IsVolumeTrashName(FirstComponent(inside));
}

std::string KernelPathOf(int fd) {
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  std::string buffer(PATH_MAX, '\0');
  const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size() || buffer[0] != '/') return {};
  buffer.resize(static_cast<std::size_t>(n));
  // A file no longer in any folder.
  constexpr std::string_view kDeleted = " (deleted)";
  if (buffer.size() > kDeleted.size() &&
      std::string_view(buffer).substr(buffer.size() - kDeleted.size()) == kDeleted) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_nlink == 0) return {};
  }
  return buffer;
}

}  // namespace platform::posix
