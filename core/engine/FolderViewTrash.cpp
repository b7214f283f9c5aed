// SPDX-License-Identifier: GPL-3.0-or-later
// Moving the folders of the selected entries to the desktop's trash: the confirmation, the
// move walk and the clean-up walk it shares with deletion.
#include <exception>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/AncestorKeys.h"
#include "engine/FolderPrompts.h"
#include "engine/FolderView.h"
#include "engine/Messages.h"
#include "platform/text/Reasons.h"

namespace engine {

namespace {

// True when some proper ancestor of path is in tops.
bool LiesUnder(const std::string& path, const std::unordered_set<std::string_view>& tops) {
  bool under = false;
  ForEachAncestorKey(path, [&](std::string_view ancestor) {
    under = tops.contains(ancestor);
    return !under;
  });
  return under;
}

}  // namespace

void FolderView::TrashFolder() {
  engine::ListView& list = List();
  if (list.Count() == 0 || trash_ == nullptr) return;

  YesNoFlg = 2;  // what a confirmation closed without "yes" leaves
  if (prompts_ != nullptr) prompts_->ShowTrashConfirmation(*this);
  if (YesNoFlg != 1) return;

  // Only the top-most of the chosen folders move: one inside another selected one goes with
  // it, so each chosen tree becomes one item in the trash and comes back whole. Moved on its
  // own first, it would be a piece of its own there, and restoring its parent would bring the
  // parent back without it. A link entry is no parent here: moving it leaves what lies behind.
  std::unordered_set<std::string_view> tops;
  for (const auto& item : list) {
    if (!item->selected || item->identity.link) continue;
    try {
      if (fs_.DriveExists(item->key)) continue;  // refused itself: no tree goes with it
    } catch (const std::exception&) {
      continue;  // told when the walk comes to it
    }
    tops.insert(item->key);
  }
  RemoveSelectedFolders(
      FailedOperation::Trash, platform::reasons::kDriveNotTrashed,
      [this](const engine::ListItem& entry) { return fs_.FolderPresent(entry.key); },
      [this, &tops](const engine::ListItem& entry, std::vector<FolderFailure>& failures) {
        if (LiesUnder(entry.key, tops)) return false;
        trash_->MoveToTrash(entry.key, entry.identity);
        // Told from what was listed, which the trash has just checked.
        if (entry.identity.link) {
          failures.push_back({entry.key, entry.key, messages::kLinkTrashed, true});
        }
        return true;
      });
}

}  // namespace engine
