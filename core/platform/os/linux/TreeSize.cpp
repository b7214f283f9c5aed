// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/linux/TreeSize.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/SaturatingSum.h"
#include "platform/os/linux/DirectoryReader.h"
#include "platform/os/linux/FileIdentity.h"
#include "platform/os/posix/DirectoryStack.h"
#include "platform/os/posix/PathText.h"
#include "platform/os/posix/SystemError.h"
#include "platform/os/posix/UniqueFd.h"

namespace platform::posix {

namespace {

// Per level: the subdirectories still to enter, NUL-separated, and how far we got.
struct Pending {
  std::string subdirs;
  std::size_t next = 0;
};

using Stack = DirectoryStack<Pending>;

// What a walk adds up, and the files with several names it has counted (disk usage counts a
// file once however many names it has, as du does; file lengths do so with linksOnce).
struct Tally {
  TreeMeasure measure = TreeMeasure::kFileLengths;
  bool linksOnce = true;
  dev_t device = 0;
  std::uint64_t total = 0;
  std::set<std::pair<dev_t, ino_t>> linked;

  void Add(const struct stat& st) {
    if (measure == TreeMeasure::kFileLengths) {
      if (!S_ISREG(st.st_mode)) return;
      if (linksOnce && st.st_nlink > 1 && !linked.emplace(st.st_dev, st.st_ino).second) return;
      total = SaturatingAdd(total, static_cast<std::uint64_t>(st.st_size));
      return;
    }
    if (st.st_dev != device) return;  // a mount point's own entry belongs to the other mount
    if (!S_ISDIR(st.st_mode) && st.st_nlink > 1 && !linked.emplace(st.st_dev, st.st_ino).second)
      return;
    total = SaturatingAdd(total, static_cast<std::uint64_t>(st.st_blocks) * 512u);
  }
};

// Reads the deepest directory's own entries: adds what they measure to the tally and gathers
// its subdirectories. A directory that vanished while it was read counts as empty.
void ReadLevel(Stack& stack, const std::string& top, std::vector<char>& buffer, Tally& tally) {
  Stack::Frame& frame = stack.Deepest();
  const int fd = frame.Fd();
  std::string& subdirs = frame.payload.subdirs;
  const bool lengths = tally.measure == TreeMeasure::kFileLengths;
  DirectoryReader reader(fd, buffer);
  const char* name;
  unsigned char type;
  while (reader.Next(name, type)) {
    // File lengths need a stat of regular files alone; disk usage one of everything.
    if (lengths && type == DT_DIR) {
      subdirs.append(name).push_back('\0');
      continue;
    }
    if (lengths && type != DT_REG && type != DT_UNKNOWN) continue;  // links, devices, pipes
    struct stat st {};
    if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) continue;  // removed meanwhile
      throw SystemError(stack.PathOf(top, stack.Depth() - 1), errno);
    }
    tally.Add(st);
    if (S_ISDIR(st.st_mode)) subdirs.append(name).push_back('\0');
  }
  if (reader.Error() == ENOENT) return;  // the directory itself was removed while being read
  if (reader.Error() != 0) throw SystemError(stack.PathOf(top, stack.Depth() - 1), reader.Error());
}

}  // namespace

std::uint64_t SumTreeSize(int dirFd, const std::string& dirPath, TreeMeasure measure,
                          SizeRules rules) {
  FileIdentity identity;
  if (int error = IdentityOf(dirFd, "", identity); error != 0) throw SystemError(dirPath, error);
  const dev_t device = identity.device;

  Tally tally;
  tally.measure = measure;
  tally.linksOnce = rules.linksOnce;
  tally.device = device;
  if (measure == TreeMeasure::kDiskUsage) {
    struct stat top {};
    if (::fstat(dirFd, &top) != 0) throw SystemError(dirPath, errno);
    tally.Add(top);  // the folder's own blocks, as du counts them
  }
  std::vector<char> buffer;
  Stack stack;
  stack.PushTop(dirFd, identity.device, identity.inode);
  ReadLevel(stack, dirPath, buffer, tally);
  while (!stack.Empty()) {
    Stack::Frame& frame = stack.Deepest();
    Pending& pending = frame.payload;
    if (pending.next >= pending.subdirs.size()) {
      Stack::Frame left;
      if (int error = stack.Pop(left); error != 0) {
        throw SystemError(ChildPath(stack.PathOf(dirPath, stack.Depth() - 1), left.name), error);
      }
      continue;
    }
    std::string subdir(pending.subdirs.data() + pending.next);
    pending.next += subdir.size() + 1;
    UniqueFd child(
        ::openat(frame.Fd(), subdir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!child.Valid()) {
      // Gone, or replaced by a link or a file since it was read: not a folder below us now.
      if (errno == ENOENT || errno == ELOOP || errno == ENOTDIR) continue;
      int error = errno;
      throw SystemError(ChildPath(stack.PathOf(dirPath, stack.Depth() - 1), subdir), error);
    }
    FileIdentity childIdentity;
    if (int error = IdentityOf(child.Get(), "", childIdentity); error != 0) {
      throw SystemError(ChildPath(stack.PathOf(dirPath, stack.Depth() - 1), subdir), error);
    }
    if (childIdentity.device != device || childIdentity.mountRoot) continue;  // another mount
    stack.Push(std::move(child), std::move(subdir), childIdentity.device, childIdentity.inode);
    ReadLevel(stack, dirPath, buffer, tally);
  }
  return tally.total;
}

}  // namespace platform::posix
