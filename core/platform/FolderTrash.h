// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's trash, from which the user can take back what was moved there: on Linux the
// freedesktop.org trash that the desktop's file manager shows, on Windows the Recycle Bin.
//
// The engine moves the selected folders through this interface (FolderView::TrashFolder); the
// main window hands it the platform's implementation from CreateFolderTrash(). Moving never
// turns into deleting: a folder that no trash of its volume can take stays where it is.
#include <memory>
#include <string>

#include "platform/FolderIdentity.h"
#include "platform/FsError.h"

namespace platform {

class FolderTrash {
 public:
  virtual ~FolderTrash() = default;

  // Moves the folder at path, with everything in it, into the trash, when it is still the
  // folder that was listed (listed; a link listed as a link is moved itself, never what it
  // points to). Throws FsError, naming the path and the reason in Japanese, when the folder
  // could not be moved, or is no longer the one listed; it is then untouched.
  virtual void MoveToTrash(const std::string& path, const FolderIdentity& listed) const = 0;
};

// The trash of the desktop the program runs on.
std::unique_ptr<FolderTrash> CreateFolderTrash();

}  // namespace platform
