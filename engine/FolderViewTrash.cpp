// Moving the folders of the selected entries to the desktop's trash: the confirmation, the
// move walk and the clean-up walk it shares with deletion.
#include <exception>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/FolderPrompts.h"
#include "engine/FolderView.h"
#include "engine/Messages.h"
#include "platform/text/Reasons.h"

namespace engine {

void FolderView::TrashFolder() {
  platform::ListView& list = List();
  if (list.Count() == 0 || trash_ == nullptr) return;

  YesNoFlg = 2;  // what a confirmation closed without "yes" leaves
  if (prompts_ != nullptr) prompts_->ShowTrashConfirmation(*this);
  if (YesNoFlg != 1) return;

  // Last position first, as deletion walks: the entries stay in the list meanwhile. A folder
  // inside another selected one has gone with it by the time it is visited, or, visited
  // first, goes to the trash on its own; either way nothing is lost.
  std::vector<FolderFailure> failures;
  std::unordered_set<const platform::ListItem*> moved;  // known to be gone from their place
  for (int p = list.Count(); p >= 1; --p) {
    const platform::ListItem& item = list.Item(p);
    if (!item.selected) continue;
    const std::string key = item.key;
    try {
      if (!fs_.FolderPresent(key)) continue;
      if (fs_.DriveExists(key)) {
        failures.push_back({key, key, platform::reasons::kDriveNotTrashed});
        continue;
      }
      const bool link = fs_.FolderIsLink(key);
      trash_->MoveToTrash(key);
      moved.insert(&item);
      if (link) failures.push_back({key, key, messages::kLinkTrashed, true});
    } catch (const std::exception& error) {
      failures.push_back(FailureOf(key, error));
    }
  }

  RemoveVanishedEntries(moved, failures);
  RaiseApplyListView();

  if (!failures.empty() && prompts_ != nullptr) {
    prompts_->ReportFailures(FailedOperation::Trash, failures);
  }
}

}  // namespace engine
