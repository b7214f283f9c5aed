// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file-system service: existence tests, drives and folders. The engine and the settings
// store reach the disk only through this interface; platform/os/linux and platform/os/win32 each
// implement it, and CreateFileSystem() gives the one the build was made for.
//
// Paths are UTF-8 full paths. A folder's path is kept as the caller spelled it, tidied only
// lexically (no trailing separator except for a root, no doubled separators). A path that is
// not a full path (relative, or with "." or ".." components) names no drive and no folder,
// and deletion refuses it. Any length the file system allows works, also beyond what the
// system takes in one call. Every operation that cannot answer truthfully throws FsError;
// none returns a made-up value.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/DirectoryLister.h"
#include "platform/FolderIdentity.h"
#include "platform/FsError.h"

namespace platform {

// Bits of a folder's attribute word.
inline constexpr int kAttrReadOnly = 1;
inline constexpr int kAttrHidden = 2;
inline constexpr int kAttrSystem = 4;

class FileSystem;

// A listed folder opened for its attributes: reached from its parent without following a link
// at its own place, checked to be the folder that was listed, and held open, so every read and
// write acts on that very folder whatever happens to the paths around it meanwhile.
class ListedFolder {
 public:
  virtual ~ListedFolder() = default;
  virtual int Attributes() const = 0;
  // As FileSystem::SetAttributes, on this folder.
  virtual void SetAttributes(int mask) const = 0;
  // As FileSystem::DeleteFolder, of this folder: the deletion starts from what was opened, so
  // the folder whose attributes were just read is the one deleted. Once only.
  virtual std::vector<FsError> Delete() const = 0;
};

// How far an add operation's work on the disk has come, for a progress display.
struct FsProgress {
  enum class Stage {
    kSumming,  // a folder's subtree is being summed; folders = folders read so far
    kSummed,   // that sum is done; folders = the folders of the summed subtree
    kListing,  // the walk asked for a folder's subfolders; folders = how many since kSummed
  };
  Stage stage;
  std::size_t folders;
};
using FsProgressHook = std::function<void(const FsProgress&)>;

// What could be read of a folder's size: the bytes of the files that could be examined, and
// what could not be read below it (each a folder that could not be opened, or a folder whose
// own entries could not all be read: the folder itself among them), as the errors a fresh sum
// would give for each. missed empty: bytes is the folder's whole size.
struct ReadableSize {
  double bytes = 0;
  std::vector<FsError> missed;
};

// A drive: on Linux a mount point, on Windows a lettered drive. A light handle; every
// property is read anew from the system when asked.
class Drive {
 public:
  Drive(const FileSystem& fs, std::string path) : fs_(&fs), path_(std::move(path)) {}
  // The drive's own path: the mount point ("/", "/media/usb"), on Windows "C:".
  const std::string& Path() const { return path_; }
  double TotalSize() const;
  double FreeSpace() const;  // the space available to the user
  std::string VolumeName() const;

 private:
  const FileSystem* fs_;
  std::string path_;
};

// Where a file-system service found a folder within one add operation (a node of what it
// summed), so that the folder's questions go straight to it. Only the service that made it
// reads it, and only within the operation that made it (scope); anywhere else the folder's
// path answers.
struct FolderNode {
  const void* node = nullptr;
  std::uint64_t scope = 0;
};

// A folder. A light handle; name and path come from the path, everything else is read anew
// from the disk on every call, or within an add operation from what the service read in it.
class Folder {
 public:
  Folder(const FileSystem& fs, std::string path) : fs_(&fs), path_(std::move(path)) {}
  // A folder the service knows by its node; name is the path's last component.
  Folder(const FileSystem& fs, std::string path, std::string name, FolderNode node)
      : fs_(&fs), path_(std::move(path)), name_(std::move(name)), named_(true), node_(node) {}
  // The same, the name being the last nameLength bytes of path (copied from it when asked for).
  Folder(const FileSystem& fs, std::string path, std::size_t nameLength, FolderNode node)
      : fs_(&fs),
        path_(std::move(path)),
        nameLength_(static_cast<std::uint32_t>(nameLength)),
        node_(node) {}
  const std::string& Path() const { return path_; }
  // Last component; for a root, the root's path. Worked out once per handle.
  const std::string& Name() const;
  int Attributes() const;
  // The attribute word where only the bits of wanted need be right (the others may read 0),
  // which a service may read with less work; it fails as Attributes() does.
  int Attributes(int wanted) const;
  void SetAttributes(int mask) const;
  double Size() const;  // total bytes of the regular files below it
  std::vector<Folder> SubFolders() const;
  const FolderNode& Node() const { return node_; }

 private:
  const FileSystem* fs_;
  std::string path_;
  mutable std::string name_;
  mutable bool named_ = false;
  std::uint32_t nameLength_ = 0;  // of the name at path_'s end, when known (0: ask the service)
  FolderNode node_;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // True only for a drive's own path (a mount point, with or without a trailing separator).
  // Throws FsError when the system's list of drives cannot be read.
  virtual bool DriveExists(const std::string& path) const = 0;
  // True for a folder, also when the path is a symbolic link to one (the folder then keeps
  // the link's path). False also when the system cannot tell (see FolderPresent).
  virtual bool FolderExists(const std::string& path) const = 0;
  // As FolderExists, but false only when the system says that no folder is there (nothing at
  // the path, or something that is no folder); when it cannot tell (access denied, an I/O
  // error) it throws FsError with the reason. What leaves the list as gone is asked so.
  virtual bool FolderPresent(const std::string& path) const { return FolderExists(path); }
  // True when the path itself is a symbolic link (on Windows a junction or a directory link)
  // to a folder: deleting it removes the link and keeps the folder it leads to.
  virtual bool FolderIsLink(const std::string& /*path*/) const { return false; }
  virtual bool FileExists(const std::string& path) const = 0;

  // Throws FsError when the path names no drive / no folder.
  Drive GetDrive(const std::string& path) const;
  Folder GetFolder(const std::string& path) const;

  // Primitives behind Drive and Folder, by path.
  virtual std::string DrivePathOf(const std::string& path) const = 0;   // throws when no drive
  virtual std::string FolderPathOf(const std::string& path) const = 0;  // throws when no folder
  virtual double DriveTotalSize(const std::string& drivePath) const = 0;
  virtual double DriveFreeSpace(const std::string& drivePath) const = 0;
  virtual std::string DriveVolumeName(const std::string& drivePath) const = 0;
  virtual std::string FolderName(const std::string& folderPath) const = 0;
  virtual int GetAttributes(const std::string& folderPath) const = 0;
  virtual void SetAttributes(const std::string& folderPath, int mask) const = 0;
  virtual double FolderSize(const std::string& folderPath) const = 0;
  // Real subdirectories only (no links, no mount points), sorted by name.
  virtual std::vector<std::string> SubFolderPaths(const std::string& folderPath) const = 0;

  // The same questions of a folder handle: a service that gave the handle a node answers from
  // it; by default, and for a handle without a node, by the handle's path.
  virtual double FolderSizeOf(const Folder& folder) const { return FolderSize(folder.Path()); }
  virtual std::vector<Folder> SubFoldersOf(const Folder& folder) const;
  // The paths of at most `most` of the folder's first subfolders, as SubFoldersOf would give
  // them, where the service knows them without reading the disk (a node summed in this add);
  // otherwise none. Nothing is told of it (no progress): the walk asks ahead of listing, where
  // it looks ahead at all (LooksWithoutOpening).
  virtual std::vector<std::string> SubFolderPathsAhead(const Folder& folder,
                                                       std::size_t most) const {
    (void)folder;
    (void)most;
    return {};
  }
  // The size of what can be read below the folder, for an add that goes on past unreadable
  // folders: throws only when the folder itself cannot be read (opened and listed at all). A
  // service that cannot tell what was missed answers as FolderSizeOf, failures thrown.
  virtual ReadableSize ReadableSizeOf(const Folder& folder) const {
    return {FolderSizeOf(folder), {}};
  }

  // GetAttributes of a folder handle, where only the bits of wanted need be right. A service
  // whose sum read them (SizeRules::attributes) answers from the handle's node: what a read
  // at the moment of the sum gave, as its sizes are.
  virtual int AttributeBitsOf(const Folder& folder, int wanted) const {
    (void)wanted;
    return GetAttributes(folder.Path());
  }

  // True when both paths name the same existing folder on disk (however spelled: a trailing
  // separator, "." and ".." components, a symbolic link to it). False when either is missing.
  virtual bool SameFolder(const std::string& a, const std::string& b) const = 0;

  // What the folder at path is now, for a list entry: its identity, the link's own (link set)
  // when the path itself is a symbolic link to a folder. known = false when no folder is
  // there (as FolderPresent says false); throws FsError when the system cannot tell.
  virtual FolderIdentity ListedIdentityOf(const std::string& path) const = 0;
  // Whether ListedIdentityOf holds nothing open while it looks (a stat), so that looks made
  // ahead of the walk on other threads cannot get in the way of another program deleting or
  // renaming the folder meanwhile. Where a look opens the folder (Windows: a handle for its
  // file ID, which keeps a deleted folder's name until it is closed), the walk looks itself.
  virtual bool LooksWithoutOpening() const { return false; }
  // What the folder was when the add's sum had it open (its node's identity), to compare with
  // ListedIdentityOf at the moment it is listed; known = false for a handle without a node or
  // a system whose sum records none.
  virtual FolderIdentity SummedIdentityOf(const Folder& folder) const {
    (void)folder;
    return {};
  }

  // The folder at path opened for its attributes, when it is still `listed`; throws FsError
  // (reasons::kNotTheListedFolder) when something else is at the path now, and refuses an
  // entry listed as a link (its target was never what was listed).
  virtual std::unique_ptr<ListedFolder> OpenListed(const std::string& path,
                                                   const FolderIdentity& listed) const = 0;

  // What a deletion asks first of an entry listed as a folder (no link): FolderPresent(path)
  // and, when that says yes, OpenListed(path, listed), in as few looks at the disk as the
  // system allows. A failure of FolderPresent is thrown; one of OpenListed is kept in
  // openFailure, for the caller to throw where it would have called OpenListed.
  struct PresentListed {
    bool present = false;
    std::unique_ptr<ListedFolder> folder;  // when present and opened
    std::exception_ptr openFailure;        // when present and not opened
  };
  virtual PresentListed FindListed(const std::string& path, const FolderIdentity& listed) const;

  // DeleteFolder below for a list entry: deletes only when what is at the path is still
  // `listed` (a link listed as a link loses the link), reached without following a link at
  // its place; otherwise touches nothing and says so (reasons::kNotTheListedFolder).
  virtual std::vector<FsError> DeleteFolder(const std::string& folderPath,
                                            const FolderIdentity& listed) const = 0;

  // Forced deletion of a folder and its whole subtree, read-only content included. Never
  // follows a link out of the tree, never crosses into another file system, never deletes a
  // drive's root, never empties a folder it cannot then remove. A path that is a link loses
  // the link only. Returns what could not be deleted, each with its reason; empty = all gone.
  virtual std::vector<FsError> DeleteFolder(const std::string& folderPath) const = 0;

  // Between Begin and End of one add operation, folder sizes may be remembered: a size asked
  // for twice, or the size of a folder inside one already summed, need not read the disk again.
  // Outside such a scope every size is read fresh. rules (how files of several names count)
  // hold for every size of the outermost scope; outside a scope the default rules hold.
  virtual void BeginSizeCache(SizeRules rules = {}) const { (void)rules; }
  virtual void EndSizeCache() const {}

  // Told, between Begin and End of a size cache, how far the work has come: while a subtree
  // is summed every few tens of milliseconds (on the thread that asked for the size, between
  // pieces of its own share of the work), when the sum is done, and whenever the walk is given
  // a folder's subfolders from it. The hook must not call this service. Empty: nothing told.
  virtual void SetProgressHook(FsProgressHook hook) const { (void)hook; }
};

// Keeps a size cache open for one add operation.
class SizeCacheScope {
 public:
  explicit SizeCacheScope(const FileSystem& fs, SizeRules rules = {}) : fs_(fs) {
    fs_.BeginSizeCache(rules);
  }
  ~SizeCacheScope() { fs_.EndSizeCache(); }
  SizeCacheScope(const SizeCacheScope&) = delete;
  SizeCacheScope& operator=(const SizeCacheScope&) = delete;

 private:
  const FileSystem& fs_;
};

// The file-system service of the platform the program was built for.
std::unique_ptr<FileSystem> CreateFileSystem();

}  // namespace platform
