// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileSystem.h"

namespace platform {

// Passes what is asked of a drive or folder handle on to the service it points to, and supplies
// that service's path lookups and default folder walk. Handles hold a bare pointer, so the service
// must outlive them. Of the answers, only a folder's name is kept.
double Drive::TotalSize() const { return fs_->DriveTotalSize(path_); }
double Drive::FreeSpace() const { return fs_->DriveFreeSpace(path_); }
std::string Drive::VolumeName() const { return fs_->DriveVolumeName(path_); }

const std::string& Folder::Name() const {
  if (!named_) {
    // "/media/usb" with length 3 copies from offset 7, giving "usb"; a length beyond the path
    // would wrap the offset.
    if (nameLength_ != 0 && nameLength_ <= path_.size()) {
      name_.assign(path_, path_.size() - nameLength_);
    } else {
      name_ = fs_->FolderName(path_);
    }
    // Set last, so if FolderName throws, the next call asks again.
    named_ = true;
  }
  return name_;
}
int Folder::Attributes() const { return fs_->GetAttributes(path_); }
int Folder::Attributes(int wanted) const { return fs_->AttributeBitsOf(*this, wanted); }
void Folder::SetAttributes(int mask) const { fs_->SetAttributes(path_, mask); }
double Folder::Size() const { return fs_->FolderSizeOf(*this); }
std::vector<Folder> Folder::SubFolders() const { return fs_->SubFoldersOf(*this); }

std::vector<Folder> FileSystem::SubFoldersOf(const Folder& folder) const {
  std::vector<std::string> paths = SubFolderPaths(folder.Path());
  std::vector<Folder> folders;
  folders.reserve(paths.size());
  // These handles carry no node, so later questions go by path.
  for (std::string& path : paths) folders.emplace_back(*this, std::move(path));
  return folders;
}

FileSystem::PresentListed FileSystem::FindListed(const std::string& path,
                                                 const FolderIdentity& listed) const {
  PresentListed found;
  found.present = FolderPresent(path);
  if (!found.present) return found;
  try {
    found.folder = OpenListed(path, listed);
  } catch (...) {
    // A folder that vanishes after the first look ends here, with present still true.
    found.openFailure = std::current_exception();
  }
  return found;
}

Drive FileSystem::GetDrive(const std::string& path) const {
  return Drive(*this, DrivePathOf(path));
}

Folder FileSystem::GetFolder(const std::string& path) const {
  return Folder(*this, FolderPathOf(path));
}

}  // namespace platform
