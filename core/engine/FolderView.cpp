// SPDX-License-Identifier: GPL-3.0-or-later
// Adding folders and drives to the list: the three modes and the walk.
#include "engine/FolderView.h"

#include <cerrno>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/Messages.h"
#include "platform/FsError.h"
#include "platform/text/NumberFormat.h"

namespace engine {

namespace {

// Runs one piece of an add, turning a file-system failure into the AddError that ends it.
// A failure already turned (deeper in the walk, or from a setting) passes unchanged.
template <typename Work>
void EndOnFailure(Work&& work) {
  try {
    work();
  } catch (const platform::FsError& error) {
    throw AddError::FromFsError(error);
  }
}

}  // namespace

FolderView::FolderView(const platform::FileSystem& fs) : fs_(fs) {}

engine::ListView& FolderView::List() const {
  if (list_ == nullptr) throw std::logic_error("FolderView: no list view is bound");
  return *list_;
}

void FolderView::RaiseAdding(const std::string& path) {
  if (Adding) Adding(path);
}

void FolderView::RaiseApplyListView() {
  if (ApplyListView) ApplyListView();
}

void FolderView::StartAdd(const std::string& Path, const Settings& op,
                          const std::function<void(Chosen chosen)>& rest) {
  stopFlag_ = false;
  platform::SizeCacheScope cache(fs_);
  EndOnFailure([&] {
    Chosen chosen;
    if (fs_.DriveExists(Path)) {
      AddDriveAt(Path, op);
      chosen = Chosen::kDrive;
    } else if (fs_.FolderExists(Path)) {
      chosen =
          AddFolderItem(fs_.GetFolder(Path), op) ? Chosen::kListedFolder : Chosen::kPassedFolder;
    } else {
      return;
    }
    rest(chosen);
  });
}

void FolderView::AddOne(const std::string& Path, const Settings& op) {
  StartAdd(Path, op, [](Chosen) {});
}

void FolderView::AddSubFolder(const std::string& Path, const Settings& op) {
  StartAdd(Path, op, [&](Chosen chosen) {
    // A drive's root is followed by its subfolders whatever became of the drive; a folder
    // only when it was listed itself.
    if (chosen == Chosen::kPassedFolder) return;
    for (const platform::Folder& sub : fs_.GetFolder(Path).SubFolders()) {
      if (stopFlag_) return;
      AddFolderItem(sub, op);
    }
  });
}

void FolderView::AddAllSubFolder(const std::string& Path, const Settings& op) {
  StartAdd(Path, op, [&](Chosen) {
    // The chosen folder's subtree is walked whatever its own verdict: choosing an excluded
    // folder on purpose still gathers what lies below it.
    LoopSubFolder(fs_.GetFolder(Path), op);
  });
}

void FolderView::LoopSubFolder(const platform::Folder& flr, const Settings& op) {
  // Depth-first as a recursion over the subfolders would go, with an explicit stack of the
  // subfolders still to visit at each level: a tree of any depth is walked without using up
  // the program's stack.
  struct Level {
    std::vector<platform::Folder> subFolders;
    std::size_t next = 0;
  };
  EndOnFailure([&] {
    std::vector<Level> levels;
    levels.push_back(Level{flr.SubFolders()});
    while (!levels.empty()) {
      Level& level = levels.back();
      if (level.next == level.subFolders.size()) {
        levels.pop_back();
        continue;
      }
      // Tested before every subfolder at every level, so a stop ends the whole walk.
      if (stopFlag_) return;
      // Each handle is visited once: taken out of its level rather than copied.
      const platform::Folder sub = std::move(level.subFolders[level.next++]);
      if (AddFolderItem(sub, op)) levels.push_back(Level{sub.SubFolders()});
    }
  });
}

void FolderView::AddDriveAt(const std::string& path, const Settings& op) {
  // A drive whose own path cannot be read adds nothing; the operation goes on.
  try {
    AddDriveItem(fs_.GetDrive(path), op);
  } catch (const platform::FsError&) {
  }
}

void FolderView::AddDriveItem(const platform::Drive& drive, const Settings& op) {
  // A drive lets no failure out. One whose sizes cannot be read (no medium, a network mount
  // that does not answer) gives no entry: an entry of size 0 would claim an empty drive. A
  // bound that does not convert leaves it admitted with size 0; a label that cannot be read
  // adds no entry.
  const std::string& path = drive.Path();
  if (IsListed(path)) return;

  double used = 0;
  try {
    used = drive.TotalSize() - drive.FreeSpace();
  } catch (const platform::FsError&) {
    return;
  }
  double verdict = 0;
  try {
    verdict = ApplySizeBounds(used, op);
  } catch (const AddError&) {
    verdict = 0;
  }
  if (verdict == VerdictSkip) return;

  std::string label;
  platform::FolderIdentity identity;
  try {
    label = drive.VolumeName();
    identity = fs_.ListedIdentityOf(path);
  } catch (const platform::FsError&) {
    return;
  }
  List().Add(path, label + "(" + path + ")", platform::FormatSize(verdict), path, identity);
  RaiseAdding(path);
}

bool FolderView::AddFolderItem(const platform::Folder& folder, const Settings& op) {
  double verdict = EvaluateFolder(folder, op);
  if (verdict == VerdictSkip) return true;
  if (verdict == VerdictPrune) return false;

  const std::string& path = folder.Path();
  // What is listed exists now: a folder removed since its size was summed (during an Adding
  // event, say) ends the add naming it, rather than being listed with its old size. The same
  // look tells what the entry is, for everything later done to it.
  const platform::FolderIdentity identity = fs_.ListedIdentityOf(path);
  if (!identity.known) {
    throw platform::FsError(path, ENOENT, messages::kGoneBeforeListed);
  }
  List().Add(path, folder.Name(), platform::FormatSize(verdict), path, identity);
  RaiseAdding(path);
  return true;
}

}  // namespace engine
