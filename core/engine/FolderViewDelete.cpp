// SPDX-License-Identifier: GPL-3.0-or-later
// Deleting the folders of the selected entries from the disk: the confirmation, the questions
// about read-only and system folders, the deletion walk and the clean-up walk.
#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/AncestorKeys.h"
#include "engine/FolderPrompts.h"
#include "engine/FolderView.h"
#include "engine/Messages.h"
#include "platform/FsError.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/Reasons.h"

namespace engine {

void FolderView::DeleteFolder() {
  engine::ListView& list = List();
  if (list.Count() == 0) return;

  // Every deletion starts afresh: no answer of an earlier one carries over.
  answers_.readOnly = -1;
  answers_.system = -1;
  YesNoFlg = 2;  // what a confirmation closed without "yes" leaves
  if (prompts_ != nullptr) prompts_->ShowDeleteConfirmation(*this);
  if (YesNoFlg != 1) return;

  // A folder is looked for and opened as it was listed in one step (FindListed), kept here
  // until the entry's turn comes, right after the drive test.
  platform::FileSystem::PresentListed found;
  RemoveSelectedFolders(
      FailedOperation::Delete, platform::reasons::kDriveNotDeleted,
      [this, &found](const engine::ListItem& entry) {
        found = {};
        if (entry.identity.link) return fs_.FolderPresent(entry.key);
        found = fs_.FindListed(entry.key, entry.identity);
        return found.present;
      },
      [this, &found](const engine::ListItem& entry, std::vector<FolderFailure>& failures) {
        const std::string& key = entry.key;
        // What was listed as a link loses the link only (no question: a link has no
        // attributes to protect it); its target was never what the user chose. A folder is
        // opened as it was listed, its attributes read and the folder deleted from there.
        const bool link = entry.identity.link;
        std::vector<platform::FsError> errors;
        if (link) {
          errors = fs_.DeleteFolder(key, entry.identity);
        } else {
          if (found.openFailure) std::rethrow_exception(found.openFailure);
          const std::unique_ptr<platform::ListedFolder> folder = std::move(found.folder);
          if (!ConfirmProtectedDelete(*folder, key)) return false;
          errors = folder->Delete();
        }
        for (const platform::FsError& error : errors) {
          failures.push_back({key, error.Path(), error.Reason()});
        }
        if (link && errors.empty()) {
          failures.push_back({key, key, messages::kLinkRemoved, true});
        }
        return errors.empty();
      });
}

// The walk a deletion and a move to the trash share, once the user has confirmed: last
// position first, so the entries stay in the list and the positions still to be visited do not
// shift. A selected folder that is gone already (with a selected parent dealt with earlier, or
// outside the program) is passed over; one whose existence cannot be told is reported rather
// than passed over; a drive's entry, the root of a mounted file system, is refused. removeOne
// deals with the folder at key, adds what the user must hear to failures, and says whether the
// folder is gone from its place. A failure does not stop the walk: everything is told once at
// the end, after the clean-up walk and ApplyListView, so the count shown is current. present
// says whether the folder is there (FileSystem::FolderPresent, or what answers as it does).
void FolderView::RemoveSelectedFolders(
    FailedOperation operation, const char* driveRefused,
    const std::function<bool(const engine::ListItem& entry)>& present,
    const std::function<bool(const engine::ListItem& entry, std::vector<FolderFailure>& failures)>&
        removeOne) {
  engine::ListView& list = List();
  std::vector<FolderFailure> failures;
  // Entries whose folder removeOne has just taken away: known to be gone, so the clean-up walk
  // need not look again (the modal questions leave the list as it is).
  std::unordered_set<const engine::ListItem*> gone;
  for (int p = list.Count(); p >= 1; --p) {
    const engine::ListItem& item = list.Item(p);
    if (!item.selected) continue;
    const std::string key = item.key;
    try {
      if (!present(item)) continue;
      if (fs_.DriveExists(key)) {
        failures.push_back({key, key, driveRefused});
        continue;
      }
      if (removeOne(item, failures)) gone.insert(&item);
    } catch (const std::exception& error) {
      failures.push_back(FailureOf(key, error));
    }
  }

  RemoveVanishedEntries(gone, failures);
  RaiseApplyListView();

  if (!failures.empty() && prompts_ != nullptr) prompts_->ReportFailures(operation, failures);
}

// The clean-up walk after a deletion or a move to the trash: every entry, selected or not,
// whose folder is no longer there leaves the list (folders that went with a deleted parent, or
// vanished outside the program). It runs after any failure too, so the list stays in line with
// the disk. One pass over the list, with the result of a walk from the last position to the
// first. An entry leaves only when its folder is known to be gone (`gone`: removed just now
// without a failure); one whose folder cannot be examined (access denied, say) stays, and the
// user is told why.
void FolderView::RemoveVanishedEntries(const std::unordered_set<const engine::ListItem*>& gone,
                                       std::vector<FolderFailure>& failures) {
  std::vector<LeftFolder> left;
  List().RemoveIf([this, &failures, &gone, &left](const engine::ListItem& entry) {
    bool vanished = gone.contains(&entry);
    if (!vanished) {
      try {
        vanished = !fs_.FolderPresent(entry.key);
      } catch (const std::exception& error) {
        failures.push_back(FailureOf(entry.key, error));
        return false;
      }
    }
    // A link's target was never part of the sizes above it.
    if (vanished && !entry.identity.link) {
      left.push_back({entry.key, platform::SizeTextValue(entry.subItem1).value_or(0)});
    }
    return vanished;
  });
  LowerSizesAbove(left);
}

// The listed folders that held what has just left the disk show their sizes lowered by it, from
// the sizes known for what left, so the list stays true without reading the disk again. Only
// the top-most of the folders that left count (a folder's size holds its subfolders'); a
// drive's entry, whose size is the space used on it, is read anew from the drive.
void FolderView::LowerSizesAbove(const std::vector<LeftFolder>& left) {
  if (left.empty()) return;
  engine::ListView& list = List();
  std::unordered_set<std::string_view> leftKeys;
  for (const LeftFolder& folder : left) leftKeys.insert(folder.key);
  std::unordered_map<const engine::ListItem*, std::uint64_t> lowered;
  for (const LeftFolder& folder : left) {
    bool topMost = true;
    ForEachAncestorKey(folder.key, [&](std::string_view ancestor) {
      topMost = !leftKeys.contains(ancestor);
      return topMost;
    });
    if (!topMost) continue;
    ForEachAncestorKey(folder.key, [&](std::string_view ancestor) {
      if (const engine::ListItem* entry = list.Find(ancestor)) {
        if (!entry->identity.link) lowered[entry] += folder.size;
      }
      return true;
    });
  }
  for (int p = 1; p <= list.Count(); ++p) {
    const engine::ListItem& entry = list.Item(p);
    auto found = lowered.find(&entry);
    if (found == lowered.end()) continue;
    try {
      if (fs_.DriveExists(entry.key)) {
        const platform::Drive now = fs_.GetDrive(entry.key);
        list.SetSubItem(p, 1, platform::FormatSize(now.TotalSize() - now.FreeSpace()));
        continue;
      }
    } catch (const std::exception&) {
      continue;  // a drive that does not answer keeps the size it showed
    }
    const std::uint64_t size = platform::SizeTextValue(entry.subItem1).value_or(0);
    const std::uint64_t lower = std::min(found->second, size);
    // A lower bound stays one: what could not be read is still not in it.
    std::string lowered = std::to_string(size - lower);
    if (platform::IsAtLeastSize(entry.subItem1)) lowered.insert(0, platform::kAtLeastMark);
    list.SetSubItem(p, 1, platform::GroupedSizeText(lowered).value_or("0"));
  }
}

bool FolderView::ConfirmProtectedDelete(const platform::ListedFolder& folder,
                                        const std::string& path) {
  // The attribute word is read once per folder, from the listed folder itself: the questions
  // do not change it, and reading it for each test made a deletion of many entries several
  // times slower than one of their folders through a common parent.
  const int attributes = folder.Attributes();
  auto has = [attributes](int bit) { return (attributes & bit) != 0; };
  // The name only for a question: most folders of a large deletion are asked nothing.
  auto name = [&] { return platform::Folder(fs_, path).Name(); };

  if (has(platform::kAttrReadOnly) && answers_.readOnly == 2) return false;
  if (has(platform::kAttrSystem) && answers_.system == 2) return false;
  answers_.decline = false;
  if (answers_.readOnly == -1 && has(platform::kAttrReadOnly)) {
    AskAboutProtectedFolder(1, name());
  }
  if (answers_.decline) return false;
  // The system answer as the read-only question may just have left it.
  if (answers_.system == -1 && has(platform::kAttrSystem)) {
    AskAboutProtectedFolder(2, name());
  }
  return !answers_.decline;
}

void FolderView::AskAboutProtectedFolder(std::int32_t attNo, const std::string& flrName) {
  if (prompts_ == nullptr) {
    answers_.decline = true;  // nobody to ask: a protected folder stays
    return;
  }
  prompts_->ShowProtectedFolderQuestion(*this, attNo, flrName);
}

}  // namespace engine
