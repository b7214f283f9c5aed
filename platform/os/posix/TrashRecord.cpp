/*
 * Writes and removes the per-item trash records, measures a trashed folder's disk use and keeps
 * the size cache in step with the records. The steps share directory descriptors and plain item
 * names, and most report failure as an errno value, with 0 for success. WriteTrashRecord hands
 * back the record's modification time, which UpdateDirectorySizes takes along with a size such as
 * the one TreeDiskUsage sums. EscapeTrashPath and Unescape are the two directions of the same %XX
 * form.
 */
#include "platform/os/posix/TrashRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/os/posix/DirectoryReader.h"
#include "platform/os/posix/UniqueFd.h"

namespace platform::posix {

namespace {

constexpr const char* kRecordSuffix = ".trashinfo";
constexpr const char* kSizeCache = "directorysizes";

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// Returns 0 or an errno value. A short write moves done forward and the loop goes on from there.
int WriteWhole(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A write of nothing sets no errno; without this exit the loop could spin forever.
    if (n == 0) return ENOSPC;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// %XX back to bytes; the cache's names are escaped as the records' paths are.
std::string Unescape(std::string_view text) {
  std::string out;
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An incomplete or non-hex escape is kept literally: "%41" becomes "A", while "%4" and "%zz"
    // stay as they are.
    if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// One walk over one tree. The device must be set before Directory runs, since entries on other
// devices are skipped.
struct UsageWalk {
  dev_t device = 0;
  std::set<std::pair<dev_t, ino_t>> linked;  // files with several names, counted once
  std::uint64_t bytes = 0;

  void Count(const struct stat& st) {
    // Directories are left out of the link check, as their link count may exceed 1 without a
    // second name. A file of 8 blocks with two names in the tree adds 4096 bytes once.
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
        // An entry removed since the listing adds nothing; other errors end the walk, so no
        // partial sum is passed off as the total.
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
  // The unsigned type keeps c >> 4 within 0 to 15 for bytes above 0x7F. A space (0x20) becomes
  // "%20"; '/' stays, so a path keeps its separators.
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
  // O_EXCL makes the name a claim: if a record already exists, EEXIST is returned here, before the
  // unlink below could touch that other record.
  UniqueFd fd(::openat(infoFd, record.c_str(), O_EXCL | O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
  if (!fd.Valid()) return errno;
  int error = WriteWhole(fd.Get(), text);
  if (error == 0 && ::fsync(fd.Get()) != 0) error = errno;
  struct stat st {};
  // The time is read after the last write, so it is the one the finished record carries.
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

// Returns false, leaving bytes unchanged, when the name is not a directory or part of the tree
// cannot be read. The folder's own blocks are counted here because Directory adds just its
// contents.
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

// Rebuilds the whole cache in memory, then swaps it in by rename. A cache that does not exist yet
// counts as empty; one that cannot be read is left as it was.
int UpdateDirectorySizes(int trashFd, int infoFd, const std::string& name, std::uint64_t size,
                         std::int64_t recordModified) {
  std::string old;
  {
    UniqueFd in(::openat(trashFd, kSizeCache, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (in.Valid()) {
      char chunk[8192];
      ssize_t n = 0;
      while ((n = ::read(in.Get(), chunk, sizeof chunk)) > 0)
        old.append(chunk, static_cast<std::size_t>(n));
      if (n < 0) return errno;
    } else if (errno != ENOENT) {
      return errno;
    }
  }
  // Keep the lines whose item is still in the trash under a record; drop the one this name
  // had before (another item of the same name that has left since) and lines of no form.
  std::string text;
  std::istringstream lines(old);
  for (std::string line; std::getline(lines, line);) {
    unsigned long long lineSize = 0;
    long long lineTime = 0;
    int consumed = 0;
    // %n adds nothing to sscanf's result, so 2 means both numbers were read. For "4096 1700000000
    // a%20b" consumed is 16, the offset where the escaped name starts.
    if (std::sscanf(line.c_str(), "%llu %lld %n", &lineSize, &lineTime, &consumed) < 2 ||
        consumed <= 0 || static_cast<std::size_t>(consumed) >= line.size())
      continue;
    const std::string lineName = Unescape(std::string_view(line).substr(consumed));
    // A decoded slash would make the lookup below reach outside the record folder.
    if (lineName == name || lineName.find('/') != std::string::npos) continue;
    struct stat st {};
    if (::fstatat(infoFd, (lineName + kRecordSuffix).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
      continue;
    text += line + "\n";
  }
  text += std::to_string(size) + " " + std::to_string(recordModified) + " " +
          EscapeTrashPath(name) + "\n";

  std::random_device random;
  std::string temporary;
  UniqueFd out;
  for (int attempt = 0; attempt < 100 && !out.Valid(); ++attempt) {
    temporary = std::string(kSizeCache) + "." + std::to_string(random()) + ".tmp";
    out = UniqueFd(
        ::openat(trashFd, temporary.c_str(), O_EXCL | O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
    // Just a name collision earns another try with a new random number.
    if (!out.Valid() && errno != EEXIST) return errno;
  }
  if (!out.Valid()) return EEXIST;
  int error = WriteWhole(out.Get(), text);
  if (error == 0 && ::fsync(out.Get()) != 0) error = errno;
  out.Reset();
  // The rename comes after the data is synced and the file closed, so the cache name never points
  // to a half-written list.
  if (error == 0 && ::renameat(trashFd, temporary.c_str(), trashFd, kSizeCache) != 0) error = errno;
  if (error != 0) ::unlinkat(trashFd, temporary.c_str(), 0);
  return error;
}

}  // namespace platform::posix
