// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/linux/LinuxDirectoryLister.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/FsError.h"
#include "platform/SizedFolder.h"
#include "platform/SubtreeSizer.h"
#include "platform/os/linux/AttributeWord.h"
#include "platform/os/linux/DirectoryReader.h"
#include "platform/os/linux/FileIdentity.h"
#include "platform/os/linux/MountTable.h"
#include "platform/os/posix/PathText.h"
#include "platform/os/posix/SystemError.h"

namespace platform {

int ProcessorsForSums() {
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  if (::sched_getaffinity(0, sizeof cpus, &cpus) == 0) return std::max(1, CPU_COUNT(&cpus));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace platform

namespace platform::posix {

namespace {

// File systems that give every directory of one mount the mount's device number, so that
// the mount table alone tells where another file system begins. Elsewhere (btrfs subvolumes,
// network and FUSE file systems) every directory is checked as it is entered.
bool KeepsOneDeviceNumber(long type) {
  switch (static_cast<unsigned long>(type)) {
    case EXT4_SUPER_MAGIC:  // ext2 and ext3 too
    case XFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:  // directories carry the overlay's device
    case F2FS_SUPER_MAGIC:
    case MSDOS_SUPER_MAGIC:
    case EXFAT_SUPER_MAGIC:
    case 0x7366746eUL:  // ntfs3
    case 0x3153464aUL:  // jfs
      return true;
    default:
      return false;
  }
}

int Fd(DirectoryHandle handle) { return static_cast<int>(handle); }

bool IsTidy(std::string_view path) { return IsTidyPath(path); }
std::string Tidy(std::string_view path) { return TidyPath(path); }

}  // namespace

SizePaths PosixSizePaths() { return SizePaths{'/', &IsTidy, &Tidy, &SystemError}; }

// The mount points below the top of a sum, as paths relative to it: a subdirectory is
// checked for being a mount root only when it is one of them.
class LinuxDirectoryLister::MountPointsBelow {
 public:
  // False when the top's place or the mount table cannot be read: then nothing can be ruled
  // out and every directory must be checked.
  bool Read(int topFd) {
    std::string top;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", topFd);
    std::vector<char> buffer(4096);
    for (;;) {
      ssize_t n = ::readlink(link, buffer.data(), buffer.size());
      if (n < 0) return false;
      if (static_cast<std::size_t>(n) < buffer.size()) {
        top.assign(buffer.data(), static_cast<std::size_t>(n));
        break;
      }
      buffer.resize(buffer.size() * 2);
    }
    if (top.empty() || top[0] != '/') return false;
    std::vector<MountEntry> mounts;
    try {
      mounts = ReadMountInfo("/proc/self/mountinfo");
    } catch (const FsError&) {
      return false;
    }
    const std::string prefix = top == "/" ? "/" : top + "/";
    for (const MountEntry& mount : mounts) {
      const std::string& point = mount.mountPoint;
      if (point.size() > prefix.size() && point.compare(0, prefix.size(), prefix) == 0) {
        paths_.push_back(point.substr(prefix.size()));
      }
    }
    // The views below point into paths_, which no longer changes.
    for (const std::string& path : paths_) {
      relative_.insert(path);
      std::size_t slash = path.rfind('/');
      names_.insert(slash == std::string::npos ? std::string_view(path)
                                               : std::string_view(path).substr(slash + 1));
    }
    return true;
  }

  // True when the directory folder is a mount point.
  bool Contains(const SizedFolder& folder) const {
    if (names_.empty() || !names_.contains(folder.Name())) return false;
    std::vector<std::string_view> chain;
    for (const SizedFolder* f = &folder; f->parent != nullptr; f = f->parent)
      chain.push_back(f->Name());
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      if (!path.empty()) path += '/';
      path += *it;
    }
    return relative_.contains(path);
  }

 private:
  std::vector<std::string> paths_;
  std::unordered_set<std::string_view> relative_;
  std::unordered_set<std::string_view> names_;
};

LinuxDirectoryLister::LinuxDirectoryLister(UniqueFd top, const std::string& topPath)
    : top_(std::move(top)), mountPoints_(std::make_unique<MountPointsBelow>()) {
  struct stat st {};
  if (::fstat(top_.Get(), &st) != 0) throw SystemError(topPath, errno);
  device_ = st.st_dev;
  struct statfs fsInfo {};
  const bool oneDevice = ::fstatfs(top_.Get(), &fsInfo) == 0 && KeepsOneDeviceNumber(fsInfo.f_type);
  checkEveryDirectory_ = !oneDevice || !mountPoints_->Read(top_.Get());
}

LinuxDirectoryLister::~LinuxDirectoryLister() = default;

DirectoryHandle LinuxDirectoryLister::Top() const { return top_.Get(); }

OpenedFolder LinuxDirectoryLister::OpenChild(const SizedFolder& folder) {
  const int fd = ::openat(Fd(folder.ParentHandle()), folder.Name().data(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    // Gone, or replaced by a link or a file since it was listed: no folder below us now.
    if (error == ENOENT || error == ELOOP || error == ENOTDIR)
      return {OpenedFolder::Outcome::kNotAFolder, 0, 0};
    return {OpenedFolder::Outcome::kFailed, 0, error};
  }
  const bool mountCandidate = !checkEveryDirectory_ && mountPoints_->Contains(folder);
  if (checkEveryDirectory_ || mountCandidate) {
    FileIdentity identity;
    const int identityError = IdentityOf(fd, "", identity);
    if (identityError != 0 || identity.device != device_ || identity.mountRoot ||
        (mountCandidate && !identity.mountRootKnown)) {
      ::close(fd);
      if (identityError != 0) return {OpenedFolder::Outcome::kFailed, 0, identityError};
      return {OpenedFolder::Outcome::kNotAFolder, 0, 0};  // another mount
    }
  }
  return {OpenedFolder::Outcome::kOpened, fd, 0};
}

int LinuxDirectoryLister::List(DirectoryHandle directory, std::vector<char>& scratch,
                               ListingSink& sink) {
  DirectoryReader reader(Fd(directory), scratch);
  ListingEntry entry;
  unsigned char type;
  while (reader.Next(entry.name, type)) {
    if (type == DT_DIR) {
      entry.kind = ListingEntry::Kind::kFolder;
    } else if (type == DT_REG || type == DT_UNKNOWN) {
      entry.kind = ListingEntry::Kind::kUnsized;  // the size needs a stat
    } else {
      continue;  // links, devices, sockets, pipes
    }
    sink.Entry(entry);
  }
  // A directory removed while it is read counts as absent, as everywhere: what was read stays.
  return reader.Error() == ENOENT ? 0 : reader.Error();
}

void LinuxDirectoryLister::StatFiles(DirectoryHandle directory, const char* names,
                                     std::size_t count, FileStat* stats) {
  const int fd = Fd(directory);
  for (std::size_t i = 0; i < count; ++i) {
    struct stat st {};
    FileStat& out = stats[i];
    if (::fstatat(fd, names, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      out.error = errno;
      out.kind = out.error == ENOENT ? FileStat::Kind::kGone : FileStat::Kind::kFailed;
    } else if (S_ISREG(st.st_mode)) {
      out.kind = FileStat::Kind::kFile;
      out.size = static_cast<std::uint64_t>(st.st_size);
      out.links = static_cast<std::uint32_t>(std::min<nlink_t>(st.st_nlink, UINT32_MAX));
      out.device = static_cast<std::uint64_t>(st.st_dev);
      out.inode = static_cast<std::uint64_t>(st.st_ino);
    } else {
      out.kind = S_ISDIR(st.st_mode) ? FileStat::Kind::kFolder : FileStat::Kind::kOther;
    }
    names += std::char_traits<char>::length(names) + 1;
  }
}

void LinuxDirectoryLister::Close(DirectoryHandle directory) { ::close(Fd(directory)); }

FolderFacts LinuxDirectoryLister::FactsOf(const SizedFolder& folder, DirectoryHandle directory,
                                          const SizeRules& rules) {
  FolderFacts facts;
  const int fd = Fd(directory);
  struct stat st {};
  if (::fstat(fd, &st) == 0) {
    facts.device = static_cast<std::uint64_t>(st.st_dev);
    facts.inode = static_cast<std::uint64_t>(st.st_ino);
    facts.identityKnown = true;
    if ((rules.attributes & kAttrReadOnly) != 0) {
      facts.attributes |= static_cast<std::uint8_t>(ReadOnlyBitOf(st.st_mode));
      facts.attributesRead |= kAttrReadOnly;
    }
  }
  constexpr int kStored = kAttrHidden | kAttrSystem;
  if ((rules.attributes & kStored) != 0) {
    // What this read cannot tell stays unread: the walk then reads it by path, which fails
    // with the reason as it would have without the sum.
    if (std::optional<int> word = ReadStoredAttributeWordAt(fd, folder.Name())) {
      facts.attributes |= static_cast<std::uint8_t>(*word & rules.attributes & kStored);
      facts.attributesRead |= static_cast<std::uint8_t>(rules.attributes & kStored);
    }
  }
  return facts;
}

}  // namespace platform::posix
