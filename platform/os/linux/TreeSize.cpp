// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/linux/TreeSize.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "platform/os/linux/DirectoryReader.h"
#include "platform/os/linux/FileIdentity.h"
#include "platform/os/posix/DirectoryStack.h"
#include "platform/os/posix/PathText.h"
#include "platform/os/posix/SaturatingSum.h"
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

// Reads the deepest directory's own entries: adds its files' sizes to total and gathers its
// subdirectories. A directory that vanished while it was read counts as empty.
void ReadLevel(Stack& stack, const std::string& top, std::vector<char>& buffer,
               std::uint64_t& total) {
  Stack::Frame& frame = stack.Deepest();
  const int fd = frame.Fd();
  std::string& subdirs = frame.payload.subdirs;
  DirectoryReader reader(fd, buffer);
  const char* name;
  unsigned char type;
  while (reader.Next(name, type)) {
    if (type == DT_DIR) {
      subdirs.append(name).push_back('\0');
      continue;
    }
    if (type != DT_REG && type != DT_UNKNOWN) continue;  // links, devices, sockets, pipes
    struct stat st {};
    if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) continue;  // removed meanwhile
      throw SystemError(stack.PathOf(top, stack.Depth() - 1), errno);
    }
    if (S_ISREG(st.st_mode)) {
      total = SaturatingAdd(total, static_cast<std::uint64_t>(st.st_size));
    } else if (S_ISDIR(st.st_mode)) {
      subdirs.append(name).push_back('\0');
    }
  }
  if (reader.Error() == ENOENT) return;  // the directory itself was removed while being read
  if (reader.Error() != 0) throw SystemError(stack.PathOf(top, stack.Depth() - 1), reader.Error());
}

}  // namespace

std::uint64_t SumTreeSize(int dirFd, const std::string& dirPath) {
  FileIdentity identity;
  if (int error = IdentityOf(dirFd, "", identity); error != 0) throw SystemError(dirPath, error);
  const dev_t device = identity.device;

  std::uint64_t total = 0;
  std::vector<char> buffer;
  Stack stack;
  stack.PushTop(dirFd, identity.device, identity.inode);
  ReadLevel(stack, dirPath, buffer, total);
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
    ReadLevel(stack, dirPath, buffer, total);
  }
  return total;
}

}  // namespace platform::posix
