// Moving the folders of the selected entries to the desktop's trash: the confirmation, the
// move walk and the clean-up walk it shares with deletion.
#include <string>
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

  // A folder inside another selected one has gone with it by the time it is visited, or,
  // visited first, goes to the trash on its own; either way nothing is lost.
  RemoveSelectedFolders(
      FailedOperation::Trash, platform::reasons::kDriveNotTrashed,
      [this](const platform::ListItem& entry, std::vector<FolderFailure>& failures) {
        const std::string& key = entry.key;
        const bool link = fs_.FolderIsLink(key);
        trash_->MoveToTrash(key, entry.identity);
        if (link) failures.push_back({key, key, messages::kLinkTrashed, true});
        return true;
      });
}

}  // namespace engine
