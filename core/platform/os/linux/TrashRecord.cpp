// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/linux/TrashRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/FsError.h"
#include "platform/os/linux/TreeSize.h"
#include "platform/os/posix/UniqueFd.h"
#include "platform/text/Hex.h"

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

}  // namespace

std::string EscapeTrashPath(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (unsigned char c : path) {
    if (Unreserved(c) || c == '/') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      AppendHex(out, c, 2);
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
  UniqueFd fd(::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.Valid()) return false;
  try {
    bytes = SumTreeSize(fd.Get(), name, TreeMeasure::kDiskUsage);
  } catch (const FsError&) {
    return false;  // some part of it cannot be read: no size to tell
  }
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
