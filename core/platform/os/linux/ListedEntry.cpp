// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/linux/ListedEntry.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/os/linux/PathAccess.h"
#include "platform/os/posix/PathText.h"

namespace platform::posix {

namespace {

EntryCheck Failed(int code, int* error) {
  if (code == ENOENT || code == ENOTDIR) return EntryCheck::kGone;
  if (error != nullptr) *error = code;
  return EntryCheck::kUnreachable;
}

}  // namespace

FolderIdentity ToFolderIdentity(const FileIdentity& identity, bool link) {
  FolderIdentity out;
  out.volume = static_cast<std::uint64_t>(identity.device);
  out.fileLow = static_cast<std::uint64_t>(identity.inode);
  out.known = true;
  out.link = link;
  return out;
}

int ListedIdentityAt(const std::string& path, FolderIdentity& identity) {
  identity = FolderIdentity{};
  // One lstat for a folder (as many calls as the presence check it replaces); a second,
  // following the link, only for a link.
  struct stat own {};
  if (int error = StatPath(path, own, AT_SYMLINK_NOFOLLOW); error != 0) {
    return error == ENOENT || error == ENOTDIR ? 0 : error;
  }
  FileIdentity found;
  found.device = own.st_dev;
  found.inode = own.st_ino;
  if (S_ISDIR(own.st_mode)) {
    identity = ToFolderIdentity(found, false);
  } else if (S_ISLNK(own.st_mode)) {
    struct stat target {};
    if (int error = StatPath(path, target); error != 0) {
      return error == ENOENT || error == ENOTDIR || error == ELOOP ? 0 : error;
    }
    if (S_ISDIR(target.st_mode)) identity = ToFolderIdentity(found, true);
  }
  return 0;
}

EntryCheck OpenListedEntry(const std::string& tidyPath, const FolderIdentity& listed,
                           OpenedEntry& opened, int* error) {
  auto fail = [error](int code) { return Failed(code, error); };
  opened.name = LastComponent(tidyPath);
  if (opened.name != "/") {
    opened.parent = OpenPath(ParentPath(tidyPath), O_PATH | O_DIRECTORY);
    if (!opened.parent.Valid()) return fail(errno);
  }
  return OpenListedEntryInParent(listed, opened, error);
}

EntryCheck OpenListedEntryInParent(const FolderIdentity& listed, OpenedEntry& opened, int* error) {
  auto fail = [error](int code) { return Failed(code, error); };
  const int at = opened.parent.Valid() ? opened.parent.Get() : AT_FDCWD;
  // Open for reading where it can be (the attribute calls then take the descriptor); a link,
  // something that is no folder, or a folder locked against its reader as a handle only.
  opened.entry =
      UniqueFd(::openat(at, opened.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  opened.readable = opened.entry.Valid();
  if (!opened.readable) {
    if (errno != EACCES && errno != ELOOP && errno != ENOTDIR) return fail(errno);
    opened.entry = UniqueFd(::openat(at, opened.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  }
  if (!opened.entry.Valid()) return fail(errno);
  if (int code = IdentityOf(opened.entry.Get(), "", opened.identity); code != 0) return fail(code);
  const bool link = S_ISLNK(opened.identity.mode);
  if (!listed.known || listed.link != link ||
      !listed.Same(ToFolderIdentity(opened.identity, link)) ||
      (!link && !S_ISDIR(opened.identity.mode))) {
    return EntryCheck::kNotListed;
  }
  return EntryCheck::kSame;
}

}  // namespace platform::posix
