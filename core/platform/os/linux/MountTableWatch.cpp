// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/linux/MountTableWatch.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/posix/SystemError.h"

namespace platform::posix {

MountTableWatch::MountTableWatch(std::string mountInfoPath)
    : path_(std::move(mountInfoPath)), pollable_(path_.rfind("/proc/", 0) == 0) {}

std::shared_ptr<const std::vector<MountEntry>> MountTableWatch::Current() const {
  if (!pollable_) return std::make_shared<const std::vector<MountEntry>>(ReadMountInfo(path_));
  std::lock_guard lock(mutex_);
  if (table_ && fd_.Valid()) {
    pollfd watch{fd_.Get(), POLLPRI, 0};
    int ready = ::poll(&watch, 1, 0);
    if (ready == 0 || (ready > 0 && (watch.revents & (POLLPRI | POLLERR)) == 0)) return table_;
  }
  // First question, or the table changed: read it again through the watched descriptor, so
  // that a change after this read is the one the next poll reports.
  if (!fd_.Valid()) {
    fd_ = UniqueFd(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd_.Valid()) throw SystemError(path_, errno);
  }
  std::string text;
  char chunk[16 * 1024];
  if (::lseek(fd_.Get(), 0, SEEK_SET) != 0) {
    int error = errno;
    fd_.Reset();
    throw SystemError(path_, error);
  }
  for (;;) {
    ssize_t n = ::read(fd_.Get(), chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      fd_.Reset();
      throw SystemError(path_, error);
    }
    if (n == 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
  }
  table_ = std::make_shared<const std::vector<MountEntry>>(ParseMountInfo(text));
  return table_;
}

}  // namespace platform::posix
