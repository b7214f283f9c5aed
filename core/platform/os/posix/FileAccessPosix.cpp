// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and atomically replacing a whole file on POSIX systems (see platform/FileAccess.h).
//
// The temporary file of a replacement is anonymous where the system has O_TMPFILE (Linux):
// it is made in the target's folder, written and flushed without a name, and named
// (linkat through /proc/self/fd) only just before it is renamed over the target, so a process
// killed while writing leaves nothing behind. Elsewhere, or where the file system lacks
// O_TMPFILE or the naming through /proc, it is created under a unique name with O_EXCL. A
// named temporary file is locked (flock) by its writer for as long as it has its name, which
// is how RemoveLeftoverTemporaries tells a file being written from one left by a killed save.
#include "platform/FileAccess.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <random>
#include <vector>

#include "platform/os/posix/FileAccessPosix.h"
#include "platform/os/posix/UniqueFd.h"
#include "platform/text/Reasons.h"
#include "platform/text/SystemErrorText.h"

namespace platform {

namespace {

using posix::TemporaryFile;
using posix::UniqueFd;

// Tries for a free temporary name. With a random number in every name, a second try is only
// ever needed by chance; a leftover never takes the name a save wants.
constexpr int kNameAttempts = 100;

[[noreturn]] void Fail(const std::string& path, int code) {
  throw FsError(path, code, SystemErrorReason(code));
}

[[noreturn]] void FailWith(const std::string& path, std::string reason) {
  throw FsError(path, 0, std::move(reason));
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A number no earlier process is likely to have used in a temporary name beside this file,
// even one that had this process's id (a container's program is often process 1).
unsigned long long UniqueNumber() {
  static std::atomic<unsigned long long> counter{0};
  unsigned long long number = ++counter * 0x9E3779B97F4A7C15ull;
  try {
    std::random_device random;
    number ^= (static_cast<unsigned long long>(random()) << 32) ^ random();
  } catch (...) {
    // No source of randomness: the clock still differs from one life of a process id to the next.
    number ^= static_cast<unsigned long long>(
        std::chrono::system_clock::now().time_since_epoch().count());
  }
  return number;
}

// The pattern LeftoverTemporaryPid recognises.
std::string TemporaryNameFor(const std::string& target) {
  return target + "." + std::to_string(static_cast<long long>(::getpid())) + "." +
         std::to_string(UniqueNumber()) + ".tmp";
}

// The file path leads to after its symbolic links (a relative link read from the folder the
// link lies in), with what lstat says of it; exists is false at a dangling link's end.
struct Resolved {
  std::string target;
  bool exists = false;
  struct stat info {};
};

Resolved ResolveLinks(const std::string& path) {
  Resolved resolved;
  resolved.target = path;
  for (int hops = 0;; ++hops) {
    if (::lstat(resolved.target.c_str(), &resolved.info) != 0) {
      if (errno == ENOENT) return resolved;
      Fail(path, errno);
    }
    if (!S_ISLNK(resolved.info.st_mode)) {
      resolved.exists = true;
      return resolved;
    }
    if (hops >= 40) Fail(path, ELOOP);
    const auto size = resolved.info.st_size > 0 ? resolved.info.st_size : 255;
    std::string link(static_cast<std::size_t>(size) + 1, '\0');
    ssize_t length = ::readlink(resolved.target.c_str(), link.data(), link.size());
    if (length < 0) Fail(path, errno);
    if (static_cast<std::size_t>(length) >= link.size()) Fail(path, ENAMETOOLONG);
    link.resize(static_cast<std::size_t>(length));
    if (link.empty()) Fail(path, ENOENT);
    resolved.target = link.front() == '/' ? link : DirectoryOf(resolved.target) + "/" + link;
  }
}

// What is no plain file is refused from what stat told, before anything opens it: opening a
// pipe without a reader for writing blocks, and opening a device may do something.
void RefuseIfNotAPlainFile(const std::string& path, const struct stat& info) {
  if (S_ISDIR(info.st_mode)) Fail(path, EISDIR);
  if (!S_ISREG(info.st_mode)) FailWith(path, reasons::kNotARegularFile);
}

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

// Gives the temporary file the old file's owner, group and permissions, then the content,
// flushed to the disk. 0, or the errno of the step that failed.
int Fill(int fd, const Resolved& old, std::string_view bytes) {
  if (old.exists) {
    // Keep the file's owner and group where the system lets us (root may give the file back
    // to its owner; another user may at least keep a group it belongs to), so that one save
    // by another account does not lock the owner out. Then the permissions the user gave it:
    // a change of owner may have cleared some.
    // Neither is an error: a file this user cannot give back keeps what the save gives it.
    if (::fchown(fd, old.info.st_uid, old.info.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), old.info.st_gid) != 0) {
    }
    if (::fchmod(fd, old.info.st_mode & 07777) != 0) {
    }
  }
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) return errno;
  return 0;
}

// The name of a temporary file while it has one: removed when the object goes, unless the
// rename took it. Declared after the descriptor whose lock guards it, so the name goes while
// the lock is still held.
class TemporaryName {
 public:
  TemporaryName() = default;
  ~TemporaryName() {
    if (!name_.empty()) ::unlink(name_.c_str());
  }
  TemporaryName(const TemporaryName&) = delete;
  TemporaryName& operator=(const TemporaryName&) = delete;
  void Take(std::string name) { name_ = std::move(name); }
  void Release() { name_.clear(); }
  const std::string& Get() const { return name_; }

 private:
  std::string name_;
};

// The last step: the complete temporary file takes the target's place.
void RenameOver(TemporaryName& temp, const std::string& target, const std::string& path) {
  if (::rename(temp.Get().c_str(), target.c_str()) != 0) Fail(path, errno);
  temp.Release();
  // Make the rename itself durable; a failure here leaves a complete file either way.
  UniqueFd dir(::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Valid()) ::fsync(dir.Get());
}

#ifdef O_TMPFILE
bool NoAnonymousFiles(int code) {
  // EOPNOTSUPP: the file system has none; EISDIR or EINVAL: the kernel does not know the flag.
  return code == EOPNOTSUPP || code == EISDIR || code == EINVAL || code == ENOSYS;
}

// The replacement through an anonymous file; false when it could not be named (no /proc, a
// link refused), and the caller goes the named way. Throws for failures the named way would
// meet as well (no space, no permission in the folder).
bool ReplaceThroughAnonymousFile(const Resolved& old, const std::string& path,
                                 std::string_view bytes) {
  UniqueFd fd(::open(DirectoryOf(old.target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
  if (!fd.Valid()) {
    if (NoAnonymousFiles(errno)) return false;
    Fail(path, errno);
  }
  (void)::flock(fd.Get(), LOCK_EX);  // no one else can reach it yet, so this never waits
  if (int code = Fill(fd.Get(), old, bytes); code != 0) Fail(path, code);

  const std::string self = "/proc/self/fd/" + std::to_string(fd.Get());
  TemporaryName temp;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = TemporaryNameFor(old.target);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temp.Take(std::move(name));
      RenameOver(temp, old.target, path);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}
#endif

void ReplaceThroughNamedFile(const Resolved& old, const std::string& path, std::string_view bytes) {
  UniqueFd fd;
  TemporaryName temp;
  for (int attempt = 0; !fd.Valid(); ++attempt) {
    std::string name = TemporaryNameFor(old.target);
    fd = UniqueFd(::open(name.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0666));
    if (fd.Valid()) {
      temp.Take(std::move(name));
    } else if (errno != EEXIST || attempt + 1 >= kNameAttempts) {
      Fail(path, errno);
    }
  }
  // Between the creation and the lock, a second Quillmo's clean-up could only take the file
  // if this process's id were not running, which it is.
  (void)::flock(fd.Get(), LOCK_EX);
  if (int code = Fill(fd.Get(), old, bytes); code != 0) Fail(path, code);
  RenameOver(temp, old.target, path);
}

// Whether the process that wrote a leftover may still be writing it: any running process of
// that id, unless it is this one (whose saves leave no temporary file behind, so one with its
// id is an earlier process's).
bool MayStillBeWriting(unsigned long pid) {
  const auto id = static_cast<pid_t>(pid);
  if (id == ::getpid()) return false;
  return ::kill(id, 0) == 0 || errno != ESRCH;
}

}  // namespace

std::optional<std::string> ReadFileIfExists(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return std::nullopt;
    Fail(path, errno);
  }
  RefuseIfNotAPlainFile(path, info);
  if (info.st_size > kMaxWholeFileBytes) FailWith(path, reasons::kTooLargeForSettings);

  // O_NONBLOCK: a pipe put in the file's place since the stat must not hang the program.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd.Valid()) {
    if (errno == ENOENT) return std::nullopt;
    Fail(path, errno);
  }
  if (::fstat(fd.Get(), &info) != 0) Fail(path, errno);
  RefuseIfNotAPlainFile(path, info);
  if (info.st_size > kMaxWholeFileBytes) FailWith(path, reasons::kTooLargeForSettings);

  std::string bytes;
  char buffer[8192];
  for (;;) {
    ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail(path, errno);
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
    if (static_cast<long long>(bytes.size()) > kMaxWholeFileBytes)
      FailWith(path, reasons::kTooLargeForSettings);
  }
  return bytes;
}

void ReplaceFileContents(const std::string& path, std::string_view bytes) {
  posix::ReplaceFileContents(path, bytes, TemporaryFile::kAnonymous);
}

void posix::ReplaceFileContents(const std::string& path, std::string_view bytes,
                                TemporaryFile how) {
  // A symbolic link in the file's place stays: the file it points to is written, and created
  // when it is not there yet (a dangling link), so the rename never replaces the link with a
  // plain file.
  const Resolved old = ResolveLinks(path);
  if (old.exists) {
    RefuseIfNotAPlainFile(path, old.info);
    // The old file must be writable for us to replace it: renaming over a read-only file
    // would succeed on Linux (only the folder's permission counts) and ignore the user's
    // protection. Asked with the effective ids, as an open for writing would be.
    if (::faccessat(AT_FDCWD, old.target.c_str(), W_OK, AT_EACCESS) != 0) Fail(path, errno);
  }
#ifdef O_TMPFILE
  if (how == TemporaryFile::kAnonymous && ReplaceThroughAnonymousFile(old, path, bytes)) return;
#else
  (void)how;
#endif
  ReplaceThroughNamedFile(old, path, bytes);
}

void RemoveLeftoverTemporaries(const std::string& path) noexcept {
  try {
    const Resolved settingsFile = ResolveLinks(path);
    const std::string fileName = NameOf(settingsFile.target);
    UniqueFd dir(
        ::open(DirectoryOf(settingsFile.target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid()) return;

    std::vector<std::string> candidates;
    int listingFd = ::dup(dir.Get());
    if (listingFd < 0) return;
    DIR* listing = ::fdopendir(listingFd);
    if (listing == nullptr) {
      ::close(listingFd);
      return;
    }
    while (const dirent* entry = ::readdir(listing)) {
      std::optional<unsigned long> pid = LeftoverTemporaryPid(entry->d_name, fileName);
      if (pid && !MayStillBeWriting(*pid)) candidates.emplace_back(entry->d_name);
    }
    ::closedir(listing);

    for (const std::string& name : candidates) {
      struct stat seen {};
      if (::fstatat(dir.Get(), name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0 ||
          !S_ISREG(seen.st_mode))
        continue;  // only plain files are ours; a link or a pipe of that name stays
      UniqueFd file(::openat(dir.Get(), name.c_str(),
                             O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
      struct stat opened {};
      if (!file.Valid() || ::fstat(file.Get(), &opened) != 0 || opened.st_ino != seen.st_ino ||
          opened.st_dev != seen.st_dev)
        continue;
      // A writer holds the lock for as long as the file has its name: one that still runs
      // (in another process-id namespace, say) keeps its file.
      if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) continue;
      ::unlinkat(dir.Get(), name.c_str(), 0);
    }
  } catch (...) {
    // Best effort: a folder that cannot be read leaves its leftovers, and saves still work.
  }
}

}  // namespace platform
