// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/linux/PosixFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "platform/PathForm.h"
#include "platform/os/linux/AttributeWord.h"
#include "platform/os/linux/DirectoryReader.h"
#include "platform/os/linux/FileIdentity.h"
#include "platform/os/linux/ListedEntry.h"
#include "platform/os/linux/MountTable.h"
#include "platform/os/linux/PathAccess.h"
#include "platform/os/linux/TreeDeletion.h"
#include "platform/os/linux/TreeSize.h"
#include "platform/os/posix/PathText.h"
#include "platform/os/posix/SystemError.h"
#include "platform/os/posix/UniqueFd.h"
#include "platform/text/Reasons.h"

namespace platform {

std::unique_ptr<FileSystem> CreateFileSystem() {
  return std::make_unique<posix::PosixFileSystem>();
}

}  // namespace platform

namespace platform::posix {

namespace {

// Refuses a path that is no plain full path (platform/PathForm.h) as no folder.
void RequirePlainPath(const std::string& path) {
  if (path.empty()) throw FsError(path, ENOENT, reasons::kNoFolderGiven);
  if (!IsPlainAbsolutePath(path)) throw FsError(path, EINVAL, reasons::kNotAPlainPathPosix);
}

// Runs work with a spelling of path that the system takes in one call (the path itself when
// it is short enough); a failure of the system names path as the caller gave it.
template <typename Work>
auto WithAccess(const std::string& path, Work&& work) {
  ReachedPath reached;
  if (int error = reached.Reach(path); error != 0) throw SystemError(path, error);
  if (reached.Access() == path) return work(path);
  try {
    return work(reached.Access());
  } catch (const FsError& error) {
    throw FsError(path, error.Code(), error.Reason());
  }
}

UniqueFd OpenFolder(const std::string& path) {
  RequirePlainPath(path);
  UniqueFd fd = OpenPath(path, O_RDONLY | O_DIRECTORY);
  if (!fd.Valid()) {
    if (errno == ENOTDIR) throw FsError(path, ENOTDIR, reasons::kNotAFolder);
    throw SystemError(path, errno);
  }
  return fd;
}

struct statvfs StatDrive(const std::string& drivePath) {
  struct statvfs vfs {};
  if (::statvfs(drivePath.c_str(), &vfs) != 0) throw SystemError(drivePath, errno);
  return vfs;
}

}  // namespace

bool PosixFileSystem::DriveExists(const std::string& path) const {
  if (!IsPlainAbsolutePath(path)) return false;
  return FindMount(*mounts_.Current(), TidyPath(path)).has_value();
}

bool PosixFileSystem::FolderExists(const std::string& path) const {
  try {
    return FolderPresent(path);
  } catch (const FsError&) {
    return false;
  }
}

bool PosixFileSystem::FolderPresent(const std::string& path) const {
  if (!IsPlainAbsolutePath(path)) return false;
  struct stat st {};
  int error = StatPath(path, st);
  if (error == ENOENT || error == ENOTDIR) return false;
  if (error != 0) throw SystemError(path, error);
  return S_ISDIR(st.st_mode);
}

bool PosixFileSystem::FolderIsLink(const std::string& path) const {
  if (!IsPlainAbsolutePath(path)) return false;
  struct stat own {
  }, target{};
  std::string tidy = TidyPath(path);
  return StatPath(tidy, own, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(own.st_mode) &&
         StatPath(tidy, target) == 0 && S_ISDIR(target.st_mode);
}

bool PosixFileSystem::FileExists(const std::string& path) const {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string PosixFileSystem::DrivePathOf(const std::string& path) const {
  if (!IsPlainAbsolutePath(path)) throw FsError(path, 0, reasons::kNotADrive);
  std::string tidy = TidyPath(path);
  if (!FindMount(*mounts_.Current(), tidy)) throw FsError(path, 0, reasons::kNotADrive);
  return tidy;
}

std::string PosixFileSystem::FolderPathOf(const std::string& path) const {
  RequirePlainPath(path);
  struct stat st {};
  if (int error = StatPath(path, st); error != 0) throw SystemError(path, error);
  if (!S_ISDIR(st.st_mode)) throw FsError(path, ENOTDIR, reasons::kNotAFolder);
  return TidyPath(path);
}

double PosixFileSystem::DriveTotalSize(const std::string& drivePath) const {
  struct statvfs vfs = StatDrive(drivePath);
  return static_cast<double>(vfs.f_blocks) * static_cast<double>(vfs.f_frsize);
}

double PosixFileSystem::DriveFreeSpace(const std::string& drivePath) const {
  struct statvfs vfs = StatDrive(drivePath);
  return static_cast<double>(vfs.f_bavail) * static_cast<double>(vfs.f_frsize);
}

std::string PosixFileSystem::DriveVolumeName(const std::string& drivePath) const {
  auto mount = FindMount(*mounts_.Current(), TidyPath(drivePath));
  if (!mount) throw FsError(drivePath, 0, reasons::kNotADrive);
  return LabelOf(*mount, sources_.labelDir);
}

std::string PosixFileSystem::FolderName(const std::string& folderPath) const {
  return LastComponent(TidyPath(folderPath));
}

int PosixFileSystem::GetAttributes(const std::string& folderPath) const {
  RequirePlainPath(folderPath);
  const std::string name = LastComponent(TidyPath(folderPath));
  return WithAccess(folderPath, [&](const std::string& access) {
    return ReadAttributeWord({access, access}, name);
  });
}

int PosixFileSystem::AttributeBitsOf(const Folder& folder, int wanted) const {
  // The read-only bit lives in the mode, which only a stat gives. Anything the one look
  // cannot tell (nothing there, no folder, refused) is read the full way, which fails as it
  // always did.
  if (const SizedFolder* node = sizeCache_.NodeOf(folder);
      node != nullptr && node->attributesRead != 0 && (wanted & ~node->attributesRead) == 0) {
    return node->attributes;
  }
  const std::string& path = folder.Path();
  if ((wanted & kAttrReadOnly) == 0 && IsPlainAbsolutePath(path) && IsTidyPath(path)) {
    if (std::optional<int> word = ReadStoredAttributeWord(path, folder.Name())) return *word;
  }
  return GetAttributes(path);
}

void PosixFileSystem::SetAttributes(const std::string& folderPath, int mask) const {
  sizeCache_.Forget();
  RequirePlainPath(folderPath);
  const std::string name = LastComponent(TidyPath(folderPath));
  WithAccess(folderPath, [&](const std::string& access) {
    WriteAttributeWord({access, access}, name, mask);
  });
}

double PosixFileSystem::FolderSize(const std::string& folderPath) const {
  if (sizeCache_.Active())
    return sizeCache_.FolderSize(folderPath, [&] {
      return std::make_unique<LinuxDirectoryLister>(OpenFolder(folderPath), TidyPath(folderPath));
    });
  UniqueFd fd = OpenFolder(folderPath);
  return static_cast<double>(
      SumTreeSize(fd.Get(), TidyPath(folderPath), TreeMeasure::kFileLengths, sizeCache_.Rules()));
}

std::vector<std::string> PosixFileSystem::SubFolderPaths(const std::string& folderPath) const {
  if (auto known = sizeCache_.SubFolderPaths(folderPath)) return std::move(*known);
  std::string tidy = TidyPath(folderPath);
  UniqueFd fd = OpenFolder(tidy);
  FileIdentity self;
  if (int error = IdentityOf(fd.Get(), "", self); error != 0) throw SystemError(tidy, error);

  std::vector<std::string> names;
  std::shared_ptr<const std::vector<MountEntry>>
      mounts;  // read only where the kernel cannot tell mount roots
  std::vector<char> buffer;
  DirectoryReader reader(fd.Get(), buffer);
  const char* name;
  unsigned char type;
  while (reader.Next(name, type)) {
    if (type != DT_DIR && type != DT_UNKNOWN) continue;
    FileIdentity child;
    if (int error = IdentityOf(fd.Get(), name, child); error != 0) {
      if (error == ENOENT) continue;
      throw SystemError(tidy, error);
    }
    if (!S_ISDIR(child.mode) || child.device != self.device || child.mountRoot) continue;
    if (!child.mountRootKnown) {
      if (!mounts) mounts = mounts_.Current();
      if (FindMount(*mounts, ChildPath(tidy, name))) continue;
    }
    names.emplace_back(name);
  }
  // A folder removed while it is read has no subfolders left, as everywhere.
  if (reader.Error() != 0 && reader.Error() != ENOENT) throw SystemError(tidy, reader.Error());

  std::sort(names.begin(), names.end());
  std::vector<std::string> paths;
  paths.reserve(names.size());
  for (const std::string& n : names) paths.push_back(ChildPath(tidy, n));
  return paths;
}

double PosixFileSystem::FolderSizeOf(const Folder& folder) const {
  if (const SizedFolder* node = sizeCache_.NodeOf(folder))
    return sizeCache_.SizeOf(*node, folder.Path());
  return FolderSize(folder.Path());
}

ReadableSize PosixFileSystem::ReadableSizeOf(const Folder& folder) const {
  if (const SizedFolder* node = sizeCache_.NodeOf(folder))
    return sizeCache_.ReadableSizeOf(*node, folder.Path());
  const std::string& path = folder.Path();
  return sizeCache_.ReadableFolderSize(path, [&] {
    return std::make_unique<LinuxDirectoryLister>(OpenFolder(path), TidyPath(path));
  });
}

std::vector<std::string> PosixFileSystem::SubFolderPathsAhead(const Folder& folder,
                                                              std::size_t most) const {
  return sizeCache_.SubPathsAhead(folder, most);
}

std::vector<Folder> PosixFileSystem::SubFoldersOf(const Folder& folder) const {
  if (const SizedFolder* node = sizeCache_.NodeOf(folder)) {
    if (auto known = sizeCache_.SubFoldersOf(*this, *node, folder.Path())) return std::move(*known);
  } else if (sizeCache_.Active()) {
    // The top of an add: found by its path once; its subfolders then carry their nodes.
    if (auto known = sizeCache_.SubFoldersOf(*this, folder.Path())) return std::move(*known);
  }
  return FileSystem::SubFoldersOf(folder);
}

bool PosixFileSystem::SameFolder(const std::string& a, const std::string& b) const {
  struct stat sa {
  }, sb{};
  if (a.empty() || b.empty() || StatPath(a, sa) != 0 || StatPath(b, sb) != 0) return false;
  return S_ISDIR(sa.st_mode) && S_ISDIR(sb.st_mode) && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

namespace {

// A list entry's folder, opened as it was listed: its attributes are read and written through
// the descriptor (or, for a folder locked against reading, its /proc/self/fd path), and its
// deletion starts from it, never from its path.
class PosixListedFolder : public ListedFolder {
 public:
  PosixListedFolder(std::string path, OpenedEntry opened, SizeCache& sizeCache)
      : path_(std::move(path)),
        opened_(std::move(opened)),
        sizeCache_(sizeCache),
        openedMode_(opened_.identity.mode) {}

  int Attributes() const override {
    // The first read right after the open takes the mode the open's check of the descriptor
    // gave (a deletion reads the word once, before its questions); later ones look again.
    if (openedMode_) {
      const mode_t mode = *openedMode_;
      openedMode_.reset();
      return ReadAttributeWord(opened_.Ref(path_), opened_.name, mode);
    }
    return ReadAttributeWord(opened_.Ref(path_), opened_.name);
  }
  void SetAttributes(int mask) const override {
    sizeCache_.Forget();
    openedMode_.reset();
    WriteAttributeWord(opened_.Ref(path_), opened_.name, mask);
  }
  std::vector<FsError> Delete() const override {
    sizeCache_.Forget();
    return DeleteOpenedTree(path_, opened_);
  }

 private:
  std::string path_;
  mutable OpenedEntry opened_;  // the deletion takes the descriptors over
  SizeCache& sizeCache_;
  mutable std::optional<mode_t> openedMode_;
};

}  // namespace

FolderIdentity PosixFileSystem::ListedIdentityOf(const std::string& path) const {
  if (!IsPlainAbsolutePath(path)) return {};
  FolderIdentity identity;
  // The add asks this of every folder it lists, whose paths it spelled tidy itself.
  int error = IsTidyPath(path) ? ListedIdentityAt(path, identity)
                               : ListedIdentityAt(TidyPath(path), identity);
  if (error != 0) throw SystemError(path, error);
  return identity;
}

FolderIdentity PosixFileSystem::SummedIdentityOf(const Folder& folder) const {
  const SizedFolder* node = sizeCache_.NodeOf(folder);
  if (node == nullptr || !node->identityKnown) return {};
  FolderIdentity identity;
  identity.volume = node->device;
  identity.fileLow = node->inode;
  identity.known = true;
  return identity;
}

namespace {

// The listed folder OpenListedEntry found, or the failure OpenListed throws for what it found.
std::unique_ptr<ListedFolder> ListedFolderOf(const std::string& path, EntryCheck check,
                                             OpenedEntry opened, int error, SizeCache& sizeCache) {
  switch (check) {
    case EntryCheck::kSame:
      return std::make_unique<PosixListedFolder>(path, std::move(opened), sizeCache);
    case EntryCheck::kGone:
      throw SystemError(path, ENOENT);
    case EntryCheck::kNotListed:
      throw FsError(path, ESTALE, reasons::kNotTheListedFolder);
    case EntryCheck::kUnreachable:
      break;
  }
  throw SystemError(path, error);
}

}  // namespace

std::unique_ptr<ListedFolder> PosixFileSystem::OpenListed(const std::string& path,
                                                          const FolderIdentity& listed) const {
  RequirePlainPath(path);
  if (listed.link) throw FsError(path, 0, reasons::kLinkHasNoAttributes);
  OpenedEntry opened;
  int error = 0;
  const EntryCheck check = OpenListedEntry(TidyPath(path), listed, opened, &error);
  return ListedFolderOf(path, check, std::move(opened), error, sizeCache_);
}

FileSystem::PresentListed PosixFileSystem::FindListed(const std::string& path,
                                                      const FolderIdentity& listed) const {
  if (!IsPlainAbsolutePath(path) || listed.link) return FileSystem::FindListed(path, listed);
  OpenedEntry opened;
  const std::string tidy = TidyPath(path);
  opened.name = LastComponent(tidy);
  if (opened.name == "/") return FileSystem::FindListed(path, listed);

  // FolderPresent's stat of the path (following a link at its end, as it does), made from
  // the parent: the same lookup, with the same answers.
  PresentListed found;
  opened.parent = OpenPath(ParentPath(tidy), O_PATH | O_DIRECTORY);
  if (!opened.parent.Valid()) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return found;
    throw SystemError(path, error);
  }
  struct stat st {};
  if (::fstatat(opened.parent.Get(), opened.name.c_str(), &st, 0) != 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return found;
    throw SystemError(path, error);
  }
  if (!S_ISDIR(st.st_mode)) return found;
  found.present = true;
  try {
    int error = 0;
    const EntryCheck check = OpenListedEntryInParent(listed, opened, &error);
    found.folder = ListedFolderOf(path, check, std::move(opened), error, sizeCache_);
  } catch (...) {
    found.openFailure = std::current_exception();
  }
  return found;
}

std::vector<FsError> PosixFileSystem::DeleteFolder(const std::string& folderPath,
                                                   const FolderIdentity& listed) const {
  sizeCache_.Forget();
  if (!listed.known) return {FsError(folderPath, ESTALE, reasons::kNotTheListedFolder)};
  std::string tidy = IsPlainAbsolutePath(folderPath) ? TidyPath(folderPath) : folderPath;
  try {
    if (DriveExists(tidy)) return {FsError(tidy, 0, reasons::kDriveNotDeleted)};
  } catch (const FsError& error) {
    return {error};
  }
  return DeleteTree(tidy, &listed);
}

std::vector<FsError> PosixFileSystem::DeleteFolder(const std::string& folderPath) const {
  sizeCache_.Forget();
  // A path that is no plain full path goes to the deleter as it is, which refuses it.
  std::string tidy = IsPlainAbsolutePath(folderPath) ? TidyPath(folderPath) : folderPath;
  try {
    if (DriveExists(tidy)) return {FsError(tidy, 0, reasons::kDriveNotDeleted)};
  } catch (const FsError& error) {
    return {error};  // without the mount table a drive root cannot be told apart: delete nothing
  }
  return DeleteTree(tidy);
}

}  // namespace platform::posix
