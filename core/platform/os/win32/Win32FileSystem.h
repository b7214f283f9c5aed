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
// listing. Below a folder, name-surrogate reparse points (junctions, symbolic links, mount
// points, WSL links) are never followed, counted or listed as subfolders, while folders with
// other reparse tags (cloud placeholders, ProjFS) are folders like any other; a folder path that is
// itself one acts on its target, except deletion, which removes the link only. Only full paths
// without "." or ".." components (platform/PathForm.h) and bare drives ("C:") name folders and
// drives.
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/SizeCache.h"
#include "platform/os/win32/ListedIdentity.h"
#include "platform/os/win32/Win32DirectoryLister.h"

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
  // Changes only the read-only, hidden and system bits, on a handle opened on the folder
  // itself, and reads them back: a bit the system did not take (a dot-named folder's hidden
  // bit under Wine, say) is an error naming what was applied and what was refused, never a
  // silent success. Every other bit (archive, pinned, unpinned, ...) stays as it was.
  void SetAttributes(const std::string& folderPath, int mask) const override;
  double FolderSize(const std::string& folderPath) const override;
  // Sorted by the bytes of the UTF-8 names, as on every platform.
  std::vector<std::string> SubFolderPaths(const std::string& folderPath) const override;
  // A handle from a listing answered within an add operation points at its node in the
  // summed tree: its size and subfolders are read there, with no path looked up.
  double FolderSizeOf(const Folder& folder) const override;
  ReadableSize ReadableSizeOf(const Folder& folder) const override;
  std::vector<Folder> SubFoldersOf(const Folder& folder) const override;
  // By the identity a list entry keeps (the volume and the 128-bit file ID), of the folders
  // the paths lead to.
  bool SameFolder(const std::string& a, const std::string& b) const override;
  std::vector<FsError> DeleteFolder(const std::string& folderPath) const override;
  FolderIdentity ListedIdentityOf(const std::string& path) const override;
  // The folder is opened as itself and its identity checked on that handle; the attributes
  // are read and written, and the deletion starts, on the same handle.
  std::unique_ptr<ListedFolder> OpenListed(const std::string& path,
                                           const FolderIdentity& listed) const override;
  std::vector<FsError> DeleteFolder(const std::string& folderPath,
                                    const FolderIdentity& listed) const override;

  // SetAttributes on a handle opened on the folder itself.
  void SetAttributesOn(const EntryHandle& entry, const std::string& folderPath, int mask) const;
  // The forced deletion of a checked folder, starting from its open handle.
  std::vector<FsError> DeleteListedTree(const std::string& tidy, EntryHandle top) const;

  // Within one add operation each directory is read once: sizes and subfolders come from the
  // subtree summed for the first size asked for (the core's SizeCache, listing through
  // Win32DirectoryLister).
  void BeginSizeCache(SizeRules rules) const override { sizeCache_.Begin(rules); }
  void EndSizeCache() const override { sizeCache_.End(); }

 private:
  mutable SizeCache sizeCache_{WindowsSizePaths()};
};

// Forced deletion of the folder (tidied path) and everything below it; see DeleteFolder. With
// top given, the deletion starts from that open handle on the folder itself.
std::vector<FsError> DeleteTree(const std::string& tidyPath, EntryHandle top = {});

// For tests: called with the name's long path after each name is marked for deletion and
// before its handle closes, where another program could still act on it. nullptr: none.
void SetAfterMarkForDeletionHook(void (*hook)(const std::wstring& longPath));

// The attribute word written for a change to `mask`: every bit of `current` is kept except the
// read-only, hidden and system bits, which come from the mask, and the bits only the system
// itself sets (directory, reparse point, compression, encryption, sparse, recall), which a
// write cannot change and leaves as they are.
unsigned long AttributesToWrite(unsigned long current, int mask);

// What a change from `before` to `mask` that left the folder at `after` (each the three bits)
// tells: empty when every asked bit took; else which were applied and which were refused.
std::string AttributeChangeShortfall(int before, int mask, int after);

}  // namespace platform::win32
