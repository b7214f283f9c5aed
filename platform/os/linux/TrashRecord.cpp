// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/linux/TrashRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

#include "platform/os/linux/DirectoryReader.h"
#include "platform/os/posix/UniqueFd.h"

namespace platform::posix {

namespace {

constexpr const char* kRecordSuffix = ".trashinfo";
constexpr const char* kSizeCache = "directorysizes";

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

int WriteWhole(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

struct UsageWalk {
  dev_t device = 0;
  std::set<std::pair<dev_t, ino_t>> linked;  // files with several names, counted once
  std::uint64_t bytes = 0;

  void Count(const struct stat& st) {
    if (!S_ISDIR(st.st_mode) && st.st_nlink > 1 && !linked.emplace(st.st_dev, st.st_ino).second)
      return;
    bytes += static_cast<std::uint64_t>(st.st_blocks) * 512u;
  }

  // The directory `name` in dirFd, already counted itself: adds what is in it.
  bool Directory(int dirFd, const char* name) {
    UniqueFd fd(::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.Valid()) return false;
    // The names first, then the stats: the reader's buffer is not kept through the descent.
    std::vector<std::string> children;
    {
      std::vector<char> buffer;
      DirectoryReader reader(fd.Get(), buffer);
      const char* child = nullptr;
      unsigned char type = 0;
      while (reader.Next(child, type)) children.emplace_back(child);
      if (reader.Error() != 0) return false;
    }
    for (const auto& child : children) {
      struct stat st {};
      if (::fstatat(fd.Get(), child.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) continue;
        return false;
      }
      if (st.st_dev != device) continue;  // another file system mounted inside
      Count(st);
      if (S_ISDIR(st.st_mode) && !Directory(fd.Get(), child.c_str())) return false;
    }
    return true;
  }
};

}  // namespace

std::string EscapeTrashPath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(path.size());
  for (unsigned char c : path) {
    if (Unreserved(c) || c == '/') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::string TrashRecordText(const std::string& escapedPath, std::time_t when) {
  std::tm local{};
  ::localtime_r(&when, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
  return "[Trash Info]\nPath=" + escapedPath + "\nDeletionDate=" + date + "\n";
}

int WriteTrashRecord(int infoFd, const std::string& name, const std::string& text,
                     std::int64_t* modified) {
  const std::string record = name + kRecordSuffix;
  UniqueFd fd(::openat(infoFd, record.c_str(), O_EXCL | O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
  if (!fd.Valid()) return errno;
  int error = WriteWhole(fd.Get(), text);
  if (error == 0 && ::fsync(fd.Get()) != 0) error = errno;
  struct stat st {};
  if (error == 0 && ::fstat(fd.Get(), &st) != 0) error = errno;
  fd.Reset();
  if (error == 0) {
    // The record's name in its folder lasts a crash too.
    ::fsync(infoFd);
    if (modified != nullptr) *modified = static_cast<std::int64_t>(st.st_mtime);
    return 0;
  }
  ::unlinkat(infoFd, record.c_str(), 0);
  return error;
}

void RemoveTrashRecord(int infoFd, const std::string& name) {
  ::unlinkat(infoFd, (name + kRecordSuffix).c_str(), 0);
}

bool TreeDiskUsage(int dirFd, const std::string& name, std::uint64_t& bytes) {
  struct stat st {};
  if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode))
    return false;
  UsageWalk walk;
  walk.device = st.st_dev;
  walk.Count(st);
  if (!walk.Directory(dirFd, name.c_str())) return false;
  bytes = walk.bytes;
  return true;
}

int UpdateDirectorySizes(int trashFd, const std::string& name, std::uint64_t size,
                         std::int64_t recordModified) {
  // Appended, one write of one line: a move costs the same however many folders the trash
  // holds (rewriting the cache for each made a move of ten thousand folders take minutes).
  // A line whose item has left, or an older one of a name taken again, is told apart by its
  // reader: the time it keeps is not that of the record now in info/.
  UniqueFd out(
      ::openat(trashFd, kSizeCache, O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!out.Valid()) return errno;
  std::string line = std::to_string(size) + " " + std::to_string(recordModified) + " " +
                     EscapeTrashPath(name) + "\n";
  // A line cut short by an earlier failure must not swallow this one.
  struct stat st {};
  char last = '\n';
  if (::fstat(out.Get(), &st) == 0 && st.st_size > 0 &&
      ::pread(out.Get(), &last, 1, st.st_size - 1) == 1 && last != '\n')
    line.insert(line.begin(), '\n');
  return WriteWhole(out.Get(), line);
}

}  // namespace platform::posix
