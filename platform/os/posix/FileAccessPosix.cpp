// Reading and atomically replacing a whole file on POSIX systems (see platform/FileAccess.h).
#include "platform/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/text/Reasons.h"
#include "platform/text/SystemErrorText.h"

namespace platform {

namespace {

constexpr long long kMaxFileBytes = kMaxWholeFileBytes;

[[noreturn]] void Fail(const std::string& path, int code) {
  throw FsError(path, code, SystemErrorReason(code));
}

[[noreturn]] void FailWith(const std::string& path, std::string reason) {
  throw FsError(path, 0, std::move(reason));
}

std::string TempNameFor(const std::string& target, long long pid, int attempt) {
  return target + "." + std::to_string(pid) + "." + std::to_string(attempt) + ".tmp";
}

class FdCloser {
 public:
  explicit FdCloser(int fd) : fd_(fd) {}
  ~FdCloser() {
    if (fd_ >= 0) ::close(fd_);
  }
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

std::optional<std::string> ReadFileIfExists(const std::string& path) {
  // O_NONBLOCK: a pipe put in the file's place must not hang the program.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    Fail(path, errno);
  }
  FdCloser closer(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) Fail(path, errno);
  if (S_ISDIR(info.st_mode)) Fail(path, EISDIR);
  if (!S_ISREG(info.st_mode)) FailWith(path, reasons::kNotARegularFile);
  if (info.st_size > kMaxFileBytes) FailWith(path, reasons::kTooLargeForSettings);

  std::string bytes;
  char buffer[8192];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail(path, errno);
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
    if (static_cast<long long>(bytes.size()) > kMaxFileBytes)
      FailWith(path, reasons::kTooLargeForSettings);
  }
  return bytes;
}

void ReplaceFileContents(const std::string& path, std::string_view bytes) {
  // A symbolic link in the file's place stays: the file it points to is written, and created
  // when it is not there yet (a dangling link), so the rename below never replaces the link
  // with a plain file. A relative link is read from the folder the link lies in.
  std::string target = path;
  struct stat info {};
  for (int hops = 0;; ++hops) {
    if (::lstat(target.c_str(), &info) != 0) {
      if (errno == ENOENT) break;
      Fail(path, errno);
    }
    if (!S_ISLNK(info.st_mode)) break;
    if (hops >= 40) Fail(path, ELOOP);
    std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
    if (length < 0) Fail(path, errno);
    if (static_cast<std::size_t>(length) >= link.size()) Fail(path, ENAMETOOLONG);
    link.resize(static_cast<std::size_t>(length));
    if (link.empty()) Fail(path, ENOENT);
    target = link.front() == '/' ? link : DirectoryOf(target) + "/" + link;
  }

  // The old file must be writable for us to replace it: renaming over a read-only file would
  // succeed on Linux (only the folder's permission counts) and ignore the user's protection.
  bool exists = false;
  mode_t mode = 0666;
  int probe = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (probe >= 0) {
    FdCloser closer(probe);
    if (::fstat(probe, &info) != 0) Fail(path, errno);
    if (!S_ISREG(info.st_mode)) FailWith(path, reasons::kNotARegularFile);
    exists = true;
    mode = info.st_mode & 07777;
  } else if (errno != ENOENT) {
    Fail(path, errno);
  }

  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temp = TempNameFor(target, static_cast<long long>(::getpid()), attempt);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0 && (errno != EEXIST || attempt >= 100)) Fail(path, errno);
  }
  auto failAndRemoveTemp = [&](int code) {
    ::unlink(temp.c_str());
    Fail(path, code);
  };
  if (exists) {
    // Keep the file's owner and group where the system lets us (root may give the file back
    // to its owner; another user may at least keep a group it belongs to), so that one save
    // by another account does not lock the owner out. Then the permissions the user gave it:
    // a change of owner may have cleared some.
    if (::fchown(fd, info.st_uid, info.st_gid) != 0)
      (void)::fchown(fd, static_cast<uid_t>(-1), info.st_gid);
    ::fchmod(fd, mode);
  }
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
    int code = errno;
    ::close(fd);
    failAndRemoveTemp(code);
  }
  if (::close(fd) != 0) failAndRemoveTemp(errno);
  if (::rename(temp.c_str(), target.c_str()) != 0) failAndRemoveTemp(errno);

  // Make the rename itself durable; a failure here leaves a complete file either way.
  int dir = ::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace platform
