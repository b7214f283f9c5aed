// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file-system service on Windows (see platform/FileSystem.h). Created by
// platform::CreateFileSystem(); the engine and the settings store use it through the
// FileSystem interface.
//
// Drives are the lettered drives of GetLogicalDriveStringsW; a drive's path is its letter and
// colon as the caller wrote them ("C:", "c:"). Folders keep the path they were given,
// tidied lexically with backslashes; the system is reached through the long-path form, so
// depth is no limit. Directories are read with FindFirstFileExW, sizes taken from the
// listing. Below a folder, reparse points (junctions, symbolic links, mount points) are never
// followed, counted or listed as subfolders; a folder path that is itself one acts on its
// target, except deletion, which removes the link only. Only full paths without "." or ".."
// components (platform/PathForm.h) and bare drives ("C:") name folders and drives.
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/os/win32/FolderSizeCache.h"

namespace platform::win32 {

class Win32FileSystem : public FileSystem {
 public:
  bool DriveExists(const std::string& path) const override;
  bool FolderExists(const std::string& path) const override;
  bool FolderPresent(const std::string& path) const override;
  bool FolderIsLink(const std::string& path) const override;
  bool FileExists(const std::string& path) const override;

  std::string DrivePathOf(const std::string& path) const override;
  std::string FolderPathOf(const std::string& path) const override;
  double DriveTotalSize(const std::string& drivePath) const override;
  double DriveFreeSpace(const std::string& drivePath) const override;
  std::string DriveVolumeName(const std::string& drivePath) const override;
  std::string FolderName(const std::string& folderPath) const override;
  int GetAttributes(const std::string& folderPath) const override;
  // Changes only the read-only, hidden and system bits and reads them back: a bit the system
  // did not take (a dot-named folder's hidden bit under Wine, say) is an error, never a
  // silent success.
  void SetAttributes(const std::string& folderPath, int mask) const override;
  double FolderSize(const std::string& folderPath) const override;
  // Sorted by the bytes of the UTF-8 names, as on every platform.
  std::vector<std::string> SubFolderPaths(const std::string& folderPath) const override;
  // A handle from a listing answered within an add operation points at its node in the
  // summed tree: its size and subfolders are read there, with no path looked up.
  double FolderSizeOf(const Folder& folder) const override;
  std::vector<Folder> SubFoldersOf(const Folder& folder) const override;
  bool SameFolder(const std::string& a, const std::string& b) const override;
  std::vector<FsError> DeleteFolder(const std::string& folderPath) const override;
  FolderIdentity ListedIdentityOf(const std::string& path) const override;
  // The identity is checked when the folder is opened and again before every write; the
  // attributes themselves are still read and written by path.
  std::unique_ptr<ListedFolder> OpenListed(const std::string& path,
                                           const FolderIdentity& listed) const override;
  std::vector<FsError> DeleteFolder(const std::string& folderPath,
                                    const FolderIdentity& listed) const override;

  void BeginSizeCache() const override { sizeCache_.Begin(); }
  void EndSizeCache() const override { sizeCache_.End(); }

 private:
  mutable FolderSizeCache sizeCache_;
};

// Forced deletion of the folder (tidied path) and everything below it; see DeleteFolder.
std::vector<FsError> DeleteTree(const std::string& tidyPath);

}  // namespace platform::win32
