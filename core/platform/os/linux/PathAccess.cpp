// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/linux/PathAccess.h"

#include <fcntl.h>
#include <limits.h>

#include <cerrno>

namespace platform::posix {

namespace {

// Room left for "/proc/self/fd/NNNNNNNNNN/" in front of the rest of a long path.
constexpr std::size_t kPieceLimit = PATH_MAX - 64;

}  // namespace

int ReachedPath::Reach(const std::string& path) {
  dir_.Reset();
  if (path.size() < kPieceLimit) {
    rest_ = path;
    access_ = path;
    return 0;
  }
  std::size_t pos = 0;
  while (path.size() - pos >= kPieceLimit) {
    // Cut at the last separator that keeps the piece short enough; a name is at most 255
    // bytes, so there is always one.
    std::size_t cut = path.rfind('/', pos + kPieceLimit - 1);
    if (cut == std::string::npos || cut < pos) return ENAMETOOLONG;
    std::string piece = cut == 0 ? std::string("/") : path.substr(pos, cut - pos);
    if (piece.empty()) piece = ".";  // doubled separators
    UniqueFd next(::openat(dir_.Valid() ? dir_.Get() : AT_FDCWD, piece.c_str(),
                           O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!next.Valid()) return errno;
    dir_ = std::move(next);
    pos = cut + 1;
  }
  rest_ = path.substr(pos);
  if (rest_.empty()) rest_ = ".";
  access_ = "/proc/self/fd/" + std::to_string(dir_.Get()) + "/" + rest_;
  return 0;
}

int ReachedPath::At() const { return dir_.Valid() ? dir_.Get() : AT_FDCWD; }

UniqueFd OpenPath(const std::string& path, int flags) {
  ReachedPath reached;
  if (int error = reached.Reach(path); error != 0) {
    errno = error;
    return UniqueFd();
  }
  return UniqueFd(::openat(reached.At(), reached.Rest().c_str(), flags | O_CLOEXEC));
}

int StatPath(const std::string& path, struct stat& st, int flags) {
  // Paths this short go to the system as they are.
  if (path.size() < kPieceLimit)
    return ::fstatat(AT_FDCWD, path.c_str(), &st, flags) == 0 ? 0 : errno;
  ReachedPath reached;
  if (int error = reached.Reach(path); error != 0) return error;
  return ::fstatat(reached.At(), reached.Rest().c_str(), &st, flags) == 0 ? 0 : errno;
}

}  // namespace platform::posix
