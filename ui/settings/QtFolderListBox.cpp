// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/QtFolderListBox.h"

#include "ui/widgets/QtText.h"

namespace settings {

// Works on the dialog's list widget while it exists; once that is destroyed, reads give 0 or empty
// text and writes do nothing.
int QtFolderListBox::Count() const { return list_ ? list_->count() : 0; }

std::string QtFolderListBox::Item(int index) const {
  if (!list_) return std::string();
  // Null for an index out of range, which then reads as empty text.
  const QListWidgetItem* item = list_->item(index);
  return item ? FolderOf(*item) : std::string();
}

void QtFolderListBox::Clear() {
  if (list_) list_->clear();
}

void QtFolderListBox::Append(const std::string& item) {
  if (list_) AppendFolder(*list_, item);
}

void QtFolderListBox::AppendFolder(QListWidget& list, const std::string& folder) {
  auto* item = new QListWidgetItem(ui::ToQtShown(folder));
  item->setData(Qt::UserRole, ui::ToQt(folder));
  // The list takes ownership of the item.
  list.addItem(item);
}

std::string QtFolderListBox::FolderOf(const QListWidgetItem& item) {
  const QVariant folder = item.data(Qt::UserRole);
  // An item without UserRole data falls back to its visible text.
  return ui::FromQt(folder.isValid() ? folder.toString() : item.text());
}

}  // namespace settings
