// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/linux/TreeDeletion.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string_view>
#include <utility>

#include "platform/PathForm.h"
#include "platform/os/linux/DirectoryReader.h"
#include "platform/os/linux/FileIdentity.h"
#include "platform/os/linux/ListedEntry.h"
#include "platform/os/linux/PathAccess.h"
#include "platform/os/posix/DirectoryStack.h"
#include "platform/os/posix/PathText.h"
#include "platform/os/posix/SystemError.h"
#include "platform/os/posix/UniqueFd.h"
#include "platform/text/Reasons.h"

namespace platform::posix {

namespace {

struct Entry {
  std::string name;
  unsigned char type;
};

// What the deletion keeps for each level it has entered.
struct Level {
  std::vector<Entry> entries;  // read to the end before anything is removed
  std::size_t next = 0;
  bool complete = true;  // everything in it removed so far
  mode_t mode = 0;       // of the directory itself, and its owner: whether an entry may be
  uid_t owner = 0;       // removed from it under the sticky bit
  bool checked = false;  // we may remove entries from it (write and search permission)
  // The deletion opened its mode up to descend (a locked folder): what to put back should
  // the folder survive.
  bool unlocked = false;
  mode_t original = 0;
};

using Stack = DirectoryStack<Level>;

// The calling thread may remove entries of other users under a sticky directory.
bool MayOverrideSticky() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  return (data[CAP_FOWNER / 32].effective & (1u << (CAP_FOWNER % 32))) != 0;
}

// Gives the owner read, write and search permission on the directory behind handle (an
// O_PATH descriptor, which fchmod does not take; its /proc/self/fd entry names exactly it).
bool GrantOwner(int handle, mode_t mode) {
  mode_t wanted = (mode & 07777) | S_IRWXU;
  if (wanted == (mode & 07777)) return false;
  std::string procPath = "/proc/self/fd/" + std::to_string(handle);
  return ::chmod(procPath.c_str(), wanted) == 0;
}

// Makes the open directory dirFd readable, writable and searchable for its owner.
bool MakeWritable(int dirFd) {
  struct stat st {};
  if (::fstat(dirFd, &st) != 0) return false;
  mode_t wanted = (st.st_mode & 07777) | S_IRWXU;
  if (wanted == (st.st_mode & 07777)) return false;
  return ::fchmod(dirFd, wanted) == 0;
}

// unlinkat, retried once with the directory made writable when the permission is missing.
// Returns 0 or the errno of the (last) attempt.
int TryUnlink(int dirFd, const char* name, int flags, bool unlock) {
  if (::unlinkat(dirFd, name, flags) == 0 || errno == ENOENT) return 0;
  int error = errno;
  if (error == EACCES && unlock && MakeWritable(dirFd)) {
    if (::unlinkat(dirFd, name, flags) == 0 || errno == ENOENT) return 0;
    error = errno;
  }
  return error;
}

std::string Child(const std::string& folder, std::string_view name) {
  return ChildPath(folder, name);
}

// Takes a tree apart level by level with an explicit stack, never recursing, so any depth the
// file system allows is deleted with a bounded number of open directories.
class TreeDeleter {
 public:
  TreeDeleter(std::vector<FsError>& errors, std::string topPath, dev_t device, ino_t topInode)
      : errors_(errors), topPath_(std::move(topPath)), device_(device), topInode_(topInode) {}

  // Deletes the directory `name` in outsideFd (the top folder's parent, which is not made
  // writable: it is not part of what the user chose). outside describes that parent.
  // topDir: the top folder already opened for reading (checked by the caller), or invalid.
  void Run(int outsideFd, const std::string& name, Level& outside, UniqueFd topDir) {
    preopened_ = std::move(topDir);
    Entered top = Enter(
        outsideFd, [this] { return topPath_; }, name.c_str(), outside);
    if (top.state != Entered::kPushed) return;
    stack_.PushTop(std::move(top.fd), top.device, top.inode);
    stack_.Deepest().payload = std::move(top.level);

    while (!stack_.Empty()) {
      Stack::Frame& frame = stack_.Deepest();
      Level& level = frame.payload;
      if (level.next < level.entries.size()) {
        const Entry& entry = level.entries[level.next++];
        Visit(frame, entry.name, entry.type);
        continue;
      }
      // Everything in it has been visited: climb back and remove it from its parent.
      Stack::Frame left;
      const int popError = stack_.Pop(left);
      // A folder opened up on the way down gets its mode back: should it survive (something in
      // it could not be removed), it keeps the protection it had; if it goes, nothing is lost.
      if (left.payload.unlocked) ::fchmod(left.fd.Get(), left.payload.original);
      if (popError != 0) {
        errors_.emplace_back(PathHere(left.name), popError, reasons::kMovedWhileDeleting);
        return;
      }
      if (stack_.Empty()) {
        if (left.payload.complete)
          Unlink(
              outsideFd, [&] { return topPath_; }, name.c_str(), AT_REMOVEDIR, false);
        return;
      }
      Stack::Frame& parent = stack_.Deepest();
      left.fd.Reset();
      if (!left.payload.complete || !Unlink(
                                        parent.Fd(), [&] { return PathHere(left.name); },
                                        left.name.c_str(), AT_REMOVEDIR, true)) {
        parent.payload.complete = false;
      }
    }
  }

 private:
  struct Entered {
    enum State { kGone, kFailed, kPushed } state = kFailed;
    UniqueFd fd;
    dev_t device = 0;
    ino_t inode = 0;
    Level level;
  };

  // Paths are spelled only for a message: building one per entry would cost a copy of the
  // whole path at every level of a deep tree.
  using PathFn = std::function<std::string()>;

  // The path of `name` in the deepest directory.
  std::string PathHere(const std::string& name) const {
    return Child(stack_.PathOf(topPath_, stack_.Depth() - 1), name);
  }

  void Fail(const PathFn& path, int error) { errors_.push_back(SystemError(path(), error)); }

  bool Unlink(int dirFd, const PathFn& path, const char* name, int flags, bool unlock) {
    int error = TryUnlink(dirFd, name, flags, unlock);
    if (error != 0) Fail(path, error);
    return error == 0;
  }

  // One entry of the deepest directory.
  void Visit(Stack::Frame& frame, const std::string& name, unsigned char type) {
    const int dirFd = frame.Fd();
    const PathFn path = [this, &name] { return PathHere(name); };
    if (type == DT_UNKNOWN) {
      struct stat st {};
      if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return;
        Fail(path, errno);
        frame.payload.complete = false;
        return;
      }
      type = S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
    }
    if (type != DT_DIR) {
      int error = TryUnlink(dirFd, name.c_str(), 0, true);
      if (error == 0) return;
      if (error != EISDIR) {  // EISDIR: it turned into a directory since it was read
        Fail(path, error);
        frame.payload.complete = false;
        return;
      }
    }
    Entered child = Enter(dirFd, path, name.c_str(), frame.payload);
    if (child.state == Entered::kFailed) frame.payload.complete = false;
    if (child.state != Entered::kPushed) return;
    stack_.Push(std::move(child.fd), name, child.device, child.inode);
    stack_.Deepest().payload = std::move(child.level);
  }

  // Opens the directory `name` of parentFd for taking apart: checks that it may be removed
  // from its parent afterwards, unlocks it for its owner, and reads its entries.
  Entered Enter(int parentFd, const PathFn& path, const char* name, Level& parent) {
    Entered result;
    mode_t granted = 0;  // the mode before OpenDirectory opened it up, if it had to
    UniqueFd dir =
        preopened_.Valid() ? std::move(preopened_) : OpenDirectory(parentFd, name, granted);
    if (!dir.Valid()) {
      if (errno == ENOENT) {
        result.state = Entered::kGone;
      } else if (errno == ELOOP || errno == ENOTDIR) {  // a link or a file now: remove it as it is
        result.state = Unlink(parentFd, path, name, 0, true) ? Entered::kGone : Entered::kFailed;
      } else if (errno == EXDEV) {
        errors_.emplace_back(path(), 0, reasons::kMountedInside);
      } else {
        Fail(path, errno);
      }
      return result;
    }
    // Should the folder not be entered after all, it keeps the mode it had.
    auto leave = [&](mode_t original) {
      if (original != 0) ::fchmod(dir.Get(), original & 07777);
      return std::move(result);
    };
    FileIdentity identity;
    if (int error = IdentityOf(dir.Get(), "", identity); error != 0) {
      Fail(path, error);
      return leave(granted);
    }
    if (identity.device != device_ || identity.mountRoot) {
      errors_.emplace_back(path(), 0, reasons::kMountedInside);
      return leave(granted);
    }
    // The top must be the very folder the caller checked: it was looked up by name a moment
    // ago, and the name may lead elsewhere now.
    if (stack_.Empty() && identity.inode != topInode_) {
      errors_.emplace_back(path(), ESTALE, reasons::kNotTheListedFolder);
      return leave(granted);
    }
    // Emptying a folder that cannot be removed afterwards would only destroy its content.
    if ((parent.mode & S_ISVTX) != 0 && identity.owner != ::geteuid() &&
        parent.owner != ::geteuid()) {
      if (overrideSticky_ < 0) overrideSticky_ = MayOverrideSticky() ? 1 : 0;
      if (overrideSticky_ == 0) {
        errors_.emplace_back(path(), EPERM, reasons::kStickyParent);
        return leave(granted);
      }
    }
    // (The top folder's parent was checked before the deletion began.)
    if (!parent.checked) {
      if (::faccessat(parentFd, ".", W_OK | X_OK, AT_EACCESS) != 0 && errno != ENOENT) {
        Fail(path, errno);
        return leave(granted);
      }
      parent.checked = true;  // once per directory
    }
    // A mode that would stop the walk (no reading, searching or writing for the owner) is
    // opened up before anything inside is looked at.
    mode_t mode = identity.mode;
    mode_t original = granted;
    if (original == 0 && (mode & S_IRWXU) != S_IRWXU &&
        ::fchmod(dir.Get(), (mode & 07777) | S_IRWXU) == 0) {
      original = (mode & 07777) | S_IFDIR;  // non-zero even for mode 0000
      mode |= S_IRWXU;
    }

    DirectoryReader reader(dir.Get(), buffer_);
    const char* entryName;
    unsigned char type;
    while (reader.Next(entryName, type)) result.level.entries.push_back(Entry{entryName, type});
    if (reader.Error() != 0 && reader.Error() != ENOENT) {  // ENOENT: removed while being read
      Fail(path, reader.Error());
      return leave(original);
    }
    result.level.unlocked = original != 0;
    result.level.original = original & 07777;
    result.level.mode = mode;
    result.level.owner = identity.owner;
    result.fd = std::move(dir);
    result.device = identity.device;
    result.inode = identity.inode;
    result.state = Entered::kPushed;
    return result;
  }

  // Opens a directory entry for reading without following a link. A directory its owner has
  // locked (no read or search permission) is unlocked first: through an O_PATH handle to that
  // very directory, so the change can never land on anything a swapped-in link points to, and
  // only when it is on the tree's device and no mount root (errno EXDEV otherwise).
  UniqueFd OpenDirectory(int parentFd, const char* name, mode_t& granted) {
    granted = 0;
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    UniqueFd dir(::openat(parentFd, name, kFlags));
    if (dir.Valid() || errno != EACCES) return dir;
    int openError = errno;
    UniqueFd handle(::openat(parentFd, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    FileIdentity identity;
    if (!handle.Valid() || IdentityOf(handle.Get(), "", identity) != 0) {
      errno = openError;
      return UniqueFd();
    }
    if (identity.device != device_ || identity.mountRoot) {
      errno = EXDEV;
      return UniqueFd();
    }
    if (!GrantOwner(handle.Get(), identity.mode)) {
      errno = openError;
      return UniqueFd();
    }
    dir = UniqueFd(::openat(handle.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid()) {
      int error = errno;  // not entered after all: as it was
      ::chmod(("/proc/self/fd/" + std::to_string(handle.Get())).c_str(), identity.mode & 07777);
      errno = error;
      return dir;
    }
    granted = (identity.mode & 07777) | S_IFDIR;  // non-zero even for mode 0000
    struct stat opened {};
    if (::fstat(dir.Get(), &opened) != 0 || opened.st_ino != identity.inode ||
        opened.st_dev != identity.device) {
      dir.Reset();  // replaced between the two opens: leave it to be reported
      errno = openError;
    }
    return dir;
  }

  std::vector<FsError>& errors_;
  const std::string topPath_;
  const dev_t device_;
  const ino_t topInode_;
  UniqueFd preopened_;
  int overrideSticky_ = -1;  // asked of the system only when a sticky folder is met
  Stack stack_;
  // One read buffer per thread for every deletion: a deletion of many entries does not
  // allocate and clear it anew for each.
  static inline thread_local std::vector<char> buffer_;
};

// The deletion once the entry `name` of parentFd is known to be the folder to delete
// (identity, from a statx not following a link): the checks of the parent, then the walk.
std::vector<FsError> DeleteFromParent(const std::string& path, int parentFd,
                                      const std::string& name, const FileIdentity& identity,
                                      UniqueFd topDir, std::vector<FsError> errors) {
  FileIdentity parentIdentity;
  if (!S_ISDIR(identity.mode)) {
    errors.emplace_back(path, ENOTDIR, reasons::kNotAFolder);
    return errors;
  }
  if (int error = IdentityOf(parentFd, "", parentIdentity); error != 0) {
    errors.push_back(SystemError(ParentPath(TidyPath(path)), error));
    return errors;
  }
  if (identity.device != parentIdentity.device || identity.mountRoot) {
    errors.emplace_back(path, 0, reasons::kDriveNotDeleted);
    return errors;
  }
  // Emptying a folder that cannot be removed afterwards would only destroy its content.
  if (::faccessat(parentFd, ".", W_OK | X_OK, AT_EACCESS) != 0 &&
      (errno == EACCES || errno == EROFS)) {
    errors.push_back(SystemError(path, errno));
    return errors;
  }

  Level outside;
  outside.mode = parentIdentity.mode;
  outside.owner = parentIdentity.owner;
  outside.checked = true;
  TreeDeleter deleter(errors, path, identity.device, identity.inode);
  deleter.Run(parentFd, name, outside, std::move(topDir));
  return errors;
}

}  // namespace

std::vector<FsError> DeleteTree(const std::string& path, const FolderIdentity* listed,
                                bool* linkRemoved) {
  std::vector<FsError> errors;
  if (linkRemoved != nullptr) *linkRemoved = false;
  if (path.empty()) {
    errors.emplace_back(path, ENOENT, reasons::kNoFolderGiven);
    return errors;
  }
  // A relative path depends on the working folder, "." and ".." on where links lead: the
  // deleter takes only the plain absolute path of what the user chose.
  if (!IsPlainAbsolutePath(path)) {
    errors.emplace_back(path, EINVAL, reasons::kNotAPlainPathToDelete);
    return errors;
  }
  const std::string tidy = TidyPath(path);
  std::string name = LastComponent(tidy);
  if (name == "/") {  // no name to remove from a parent
    errors.emplace_back(path, 0, reasons::kNoFolderNameAtEnd);
    return errors;
  }
  std::string parentPath = ParentPath(tidy);
  // An O_PATH handle: removing an entry needs write and search permission on the parent,
  // not read permission. Reached in pieces when the path is longer than the system takes.
  UniqueFd parent = OpenPath(parentPath, O_PATH | O_DIRECTORY);
  if (!parent.Valid()) {
    if (errno != ENOENT) errors.push_back(SystemError(path, errno));
    return errors;
  }

  // One statx of the entry, not following a link, tells a link, a folder and its identity.
  FileIdentity identity;
  if (int error = IdentityOf(parent.Get(), name.c_str(), identity); error != 0) {
    if (error != ENOENT) errors.push_back(SystemError(path, error));
    return errors;
  }
  // For a list entry: only what was listed, looked at from the parent just opened. An
  // ancestor renamed or replaced by a link since leads elsewhere, and there is nothing to do.
  if (listed != nullptr) {
    const bool link = S_ISLNK(identity.mode);
    if (listed->link != link || !listed->Same(ToFolderIdentity(identity, link))) {
      errors.emplace_back(path, ESTALE, reasons::kNotTheListedFolder);
      return errors;
    }
  }
  // The folder was reached through a link: the link goes, not its target.
  if (S_ISLNK(identity.mode)) {
    if (::unlinkat(parent.Get(), name.c_str(), 0) != 0 && errno != ENOENT) {
      errors.push_back(SystemError(path, errno));
    } else if (linkRemoved != nullptr) {
      *linkRemoved = true;
    }
    return errors;
  }
  return DeleteFromParent(path, parent.Get(), name, identity, UniqueFd(), std::move(errors));
}

std::vector<FsError> DeleteOpenedTree(const std::string& path, OpenedEntry& opened) {
  if (!opened.parent.Valid()) return {FsError(path, 0, reasons::kNoFolderNameAtEnd)};
  UniqueFd top;
  if (opened.readable) top = std::move(opened.entry);
  return DeleteFromParent(path, opened.parent.Get(), opened.name, opened.identity, std::move(top),
                          {});
}

}  // namespace platform::posix
