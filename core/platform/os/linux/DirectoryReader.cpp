// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/linux/DirectoryReader.h"

#include <dirent.h>
#include <sys/types.h>

#include <cerrno>
#include <cstring>

namespace platform::posix {

namespace {
// Next hands out one record at a time from the caller's buffer and calls getdents64 again only
// once position_ has reached filled_, so one system call serves a whole batch of entries.
constexpr std::size_t kBufferSize = 64 * 1024;
}

DirectoryReader::DirectoryReader(int fd, std::vector<char>& buffer) : fd_(fd), buffer_(buffer) {
  if (buffer_.size() < kBufferSize) buffer_.resize(kBufferSize);
}

bool DirectoryReader::Next(const char*& name, unsigned char& type) {
  for (;;) {
    if (position_ >= filled_) {
      ssize_t n = getdents64(fd_, buffer_.data(), buffer_.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        error_ = errno;
        return false;
      }
      if (n == 0) return false;
      filled_ = static_cast<std::size_t>(n);
      position_ = 0;
    }
    const auto* entry = reinterpret_cast<const struct dirent64*>(buffer_.data() + position_);
    // Records vary in length, so the step is d_reclen. It is taken before the dot test, whose
    // continue would otherwise meet the same entry forever.
    position_ += entry->d_reclen;
    const char* entryName = entry->d_name;
    if (entryName[0] == '.' &&
        (entryName[1] == '\0' || (entryName[1] == '.' && entryName[2] == '\0'))) {
      continue;
    }
    name = entryName;
    type = entry->d_type;
    return true;
  }
}

}  // namespace platform::posix
