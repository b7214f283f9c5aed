// SPDX-License-Identifier: GPL-3.0-or-later
// Selection and list maintenance: work on the list's entries that never touches the disk.
#include "engine/FolderView.h"

namespace engine {

void FolderView::AllSelect(bool focus) {
  engine::ListView& list = List();
  list.SetAllSelected(true);
  if (focus) list.SetFocus();
}

void FolderView::AllClear() {
  List().Clear();
  RaiseApplyListView();
}

void FolderView::RemoveFolder() {
  // Every selected entry goes, the others keep their order: what a walk from the last position
  // to the first removing each selected entry leaves, done in one pass for long lists.
  List().RemoveIf([](const engine::ListItem& item) { return item.selected; });
  RaiseApplyListView();
}

double FolderView::SelectItemCount() const {
  double count = 0;
  for (const auto& item : List()) {
    if (item->selected) count += 1;
  }
  return count;
}

}  // namespace engine
