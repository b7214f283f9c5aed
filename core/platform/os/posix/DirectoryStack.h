// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The open directories of an iterative walk down a tree (the forced deletion, the one-thread
// size sum): one frame per level, from the walk's top down to the directory at hand, with at
// most a fixed number of them open at once, however deep the tree is.
//
// Going down, the shallowest open frame (the top excepted) is closed once too many are open.
// Climbing back to a closed frame reopens it as ".." of the frame being left, and the reopened
// directory must be the very one that was entered (same device and inode); if it is not (the
// tree was moved meanwhile), it is looked up again by name from the nearest open frame above,
// level by level, with O_NOFOLLOW and the same check. When that fails too, the climb fails:
// the walk can no longer be sure where it is, and stops.
//
// Payload is what the walk keeps per level (names still to visit, a running total...).
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/posix/UniqueFd.h"

namespace platform::posix {

template <typename Payload>
class DirectoryStack {
 public:
  struct Frame {
    std::string name;  // in its parent; empty for the top
    dev_t device = 0;
    ino_t inode = 0;
    UniqueFd fd;          // invalid while closed to keep within the limit
    int borrowedFd = -1;  // the top's descriptor when the caller keeps it
    Payload payload;

    int Fd() const { return borrowedFd >= 0 ? borrowedFd : fd.Get(); }
    bool Open() const { return borrowedFd >= 0 || fd.Valid(); }
  };

  explicit DirectoryStack(std::size_t openLimit = 32) : openLimit_(openLimit < 2 ? 2 : openLimit) {}

  // The top of the walk: a descriptor the caller keeps open (borrowed) or one handed over.
  void PushTop(int borrowedFd, dev_t device, ino_t inode) {
    Frame& frame = frames_.emplace_back();
    frame.borrowedFd = borrowedFd;
    frame.device = device;
    frame.inode = inode;
    openCount_ = 1;
    lowestOpen_ = 0;
  }
  void PushTop(UniqueFd fd, dev_t device, ino_t inode) {
    Frame& frame = frames_.emplace_back();
    frame.fd = std::move(fd);
    frame.device = device;
    frame.inode = inode;
    openCount_ = 1;
    lowestOpen_ = 0;
  }

  // A directory entered from the deepest frame (fd opened from it by name).
  void Push(UniqueFd fd, std::string name, dev_t device, ino_t inode) {
    Frame& frame = frames_.emplace_back();
    frame.fd = std::move(fd);
    frame.name = std::move(name);
    frame.device = device;
    frame.inode = inode;
    ++openCount_;
    // Open frames are always the deepest ones (and the top): close the shallowest of them.
    while (openCount_ > openLimit_) {
      if (lowestOpen_ == 0) lowestOpen_ = 1;
      frames_[lowestOpen_].fd.Reset();
      ++lowestOpen_;
      --openCount_;
    }
  }

  bool Empty() const { return frames_.empty(); }
  std::size_t Depth() const { return frames_.size(); }
  Frame& Deepest() { return frames_.back(); }
  Frame& At(std::size_t level) { return frames_[level]; }
  const Frame& At(std::size_t level) const { return frames_[level]; }

  // Leaves the deepest frame (its payload is handed back) and makes the frame above it open
  // again. Returns 0, or the errno of the reopening (ESTALE when the directory above is no
  // longer the one entered); after a failure the walk must stop (the frames above stay, to
  // name where it stopped).
  int Pop(Frame& left) {
    left = std::move(frames_.back());
    frames_.pop_back();
    if (left.Open() && left.borrowedFd < 0) --openCount_;
    if (frames_.empty()) return 0;
    const std::size_t level = frames_.size() - 1;
    if (frames_[level].Open()) return 0;
    return Reopen(level, left);
  }

  // The path of the frame at level, spelled from the top's path (for messages only).
  std::string PathOf(const std::string& topPath, std::size_t level) const {
    std::string path = topPath;
    for (std::size_t i = 1; i <= level && i < frames_.size(); ++i) {
      if (path.empty() || path.back() != '/') path += '/';
      path += frames_[i].name;
    }
    return path;
  }

 private:
  static bool Same(int fd, const Frame& frame) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && st.st_dev == frame.device && st.st_ino == frame.inode;
  }

  int Reopen(std::size_t level, const Frame& left) {
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    Frame& frame = frames_[level];
    if (left.Open()) {
      UniqueFd up(::openat(left.Fd(), "..", kFlags));
      if (up.Valid() && Same(up.Get(), frame)) {
        frame.fd = std::move(up);
        Opened(level);
        return 0;
      }
    }
    // Moved meanwhile (or the frame left was closed): down again by name from the nearest
    // open frame above.
    std::size_t from = level;
    while (from > 0 && !frames_[from].Open()) --from;
    UniqueFd current;
    int at = frames_[from].Fd();
    for (std::size_t i = from + 1; i <= level; ++i) {
      UniqueFd next(::openat(at, frames_[i].name.c_str(), kFlags));
      if (!next.Valid())
        return errno == ENOENT || errno == ELOOP || errno == ENOTDIR ? ESTALE : errno;
      if (!Same(next.Get(), frames_[i])) return ESTALE;
      current = std::move(next);
      at = current.Get();
    }
    frame.fd = std::move(current);
    Opened(level);
    return 0;
  }

  void Opened(std::size_t level) {
    ++openCount_;
    if (level < lowestOpen_) lowestOpen_ = level;
  }

  std::vector<Frame> frames_;
  std::size_t openLimit_;
  std::size_t openCount_ = 0;
  std::size_t lowestOpen_ = 0;
};

}  // namespace platform::posix
