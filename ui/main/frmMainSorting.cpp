// SPDX-License-Identifier: GPL-3.0-or-later
// Sorting the list by a column click and opening the selected folder. The list starts out
// descending (see the constructor), so that the first click sorts ascending.
#include <exception>

#include "engine/list/ListView.h"
#include "engine/list/ListViewColumnSort.h"
#include "ui/main/frmMain.h"
#include "ui/settings/QtMyMdl.h"
#include "ui/widgets/ListViewWidget.h"

namespace ui {

void frmMain::SortByColumn(int column) {
  engine::SortByColumnClick(ListItems(), column);
  ListView1->ShowSortIndicator(ListItems().SortKey(), ListItems().SortOrder() == 0
                                                          ? Qt::AscendingOrder
                                                          : Qt::DescendingOrder);
}

// Every failure is passed over: with no selected entry nothing happens, and the file
// manager's own failures are not the program's to report.
void frmMain::OpenSelectedFolder() {
  try {
    const engine::ListItem* item = ListItems().SelectedItem();
    if (item == nullptr) return;
    myMdl->OpenInExplorer(ListView1, item->key);
  } catch (const std::exception&) {
  }
}

}  // namespace ui
