// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file-system service on Linux and other POSIX systems (see platform/FileSystem.h).
// Created by platform::CreateFileSystem(); the engine and the settings store use it through
// the FileSystem interface.
//
// Drives are the mount points of /proc/self/mountinfo, with their labels from
// /dev/disk/by-label and their sizes from statvfs. Folders keep the path they were given
// (tidied lexically, links not resolved); a path that is a symbolic link to a directory is a
// folder, and every operation on it acts on that directory (deletion excepted: it removes the
// link). Below a folder, links are never followed and other mounts are never entered.
// Only full paths without "." or ".." components are folders or drives (PathForm.h); a
// path longer than the system takes in one call is reached in pieces.
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/SizeCache.h"
#include "platform/os/linux/LinuxDirectoryLister.h"
#include "platform/os/linux/MountTableWatch.h"

namespace platform::posix {

class PosixFileSystem : public FileSystem {
 public:
  // Where the system tables are read; tests point them at tables of their own.
  struct Sources {
    std::string mountInfo = "/proc/self/mountinfo";
    std::string labelDir = "/dev/disk/by-label";
  };

  PosixFileSystem() = default;
  explicit PosixFileSystem(Sources sources)
      : sources_(std::move(sources)), mounts_(sources_.mountInfo) {}

  bool DriveExists(const std::string& path) const override;
  bool FolderExists(const std::string& path) const override;
  bool FolderPresent(const std::string& path) const override;
  bool FolderIsLink(const std::string& path) const override;
  // True for a regular file (following links); a folder, a device or a pipe is no file.
  bool FileExists(const std::string& path) const override;

  std::string DrivePathOf(const std::string& path) const override;
  std::string FolderPathOf(const std::string& path) const override;
  double DriveTotalSize(const std::string& drivePath) const override;
  double DriveFreeSpace(const std::string& drivePath) const override;
  std::string DriveVolumeName(const std::string& drivePath) const override;
  std::string FolderName(const std::string& folderPath) const override;
  int GetAttributes(const std::string& folderPath) const override;
  void SetAttributes(const std::string& folderPath, int mask) const override;
  double FolderSize(const std::string& folderPath) const override;
  // Sorted by the bytes of the names (UTF-8 byte order, which is code point order).
  std::vector<std::string> SubFolderPaths(const std::string& folderPath) const override;
  // A handle from a listing answered within an add operation points at its node in the
  // summed tree: its size and subfolders are read there, with no path looked up.
  double FolderSizeOf(const Folder& folder) const override;
  ReadableSize ReadableSizeOf(const Folder& folder) const override;
  std::vector<Folder> SubFoldersOf(const Folder& folder) const override;
  std::vector<std::string> SubFolderPathsAhead(const Folder& folder,
                                               std::size_t most) const override;
  // From the handle's node where the add's sum read every bit wanted; else, without the
  // read-only bit, one look at the disk (the attribute record, read so that it
  // reaches a folder only) in place of a stat and that read.
  int AttributeBitsOf(const Folder& folder, int wanted) const override;
  bool SameFolder(const std::string& a, const std::string& b) const override;
  std::vector<FsError> DeleteFolder(const std::string& folderPath) const override;
  FolderIdentity ListedIdentityOf(const std::string& path) const override;
  bool LooksWithoutOpening() const override { return true; }  // an lstat
  FolderIdentity SummedIdentityOf(const Folder& folder) const override;
  std::unique_ptr<ListedFolder> OpenListed(const std::string& path,
                                           const FolderIdentity& listed) const override;
  // The presence is looked for from the parent the open then starts from: one lookup of the
  // path for both.
  PresentListed FindListed(const std::string& path, const FolderIdentity& listed) const override;
  std::vector<FsError> DeleteFolder(const std::string& folderPath,
                                    const FolderIdentity& listed) const override;

  // Within one add operation each directory is read once: sizes and subfolders come from the
  // subtree summed for the first size asked for (the core's SizeCache, listing through
  // LinuxDirectoryLister). Deleting or changing attributes
  // through the service drops what was kept.
  void BeginSizeCache(SizeRules rules) const override { sizeCache_.Begin(rules); }
  void EndSizeCache() const override { sizeCache_.End(); }
  void SetProgressHook(FsProgressHook hook) const override {
    sizeCache_.SetProgressHook(std::move(hook));
  }

 private:
  const Sources sources_;
  MountTableWatch mounts_{sources_.mountInfo};
  mutable SizeCache sizeCache_{PosixSizePaths()};
};

}  // namespace platform::posix
