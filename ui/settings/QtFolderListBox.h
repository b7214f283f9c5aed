// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The excluded-folder list option control over a QListWidget of the options dialog: one
// item per folder path, in order. Created by QtMyMdl. An item shows its path with control
// characters written out (ui::ToQtShown) and keeps the path itself, byte for byte, as
// its data: what is saved is what was chosen.
#include <QListWidget>
#include <QPointer>

#include "settings/FolderListBox.h"

namespace settings {

class QtFolderListBox : public FolderListBox {
 public:
  explicit QtFolderListBox(QListWidget* list) : list_(list) {}
  int Count() const override;
  std::string Item(int index) const override;
  void Clear() override;
  void Append(const std::string& item) override;

  // The one way an item is made and read, for the dialog's own add button too.
  static void AppendFolder(QListWidget& list, const std::string& folder);
  static std::string FolderOf(const QListWidgetItem& item);

 private:
  QPointer<QListWidget> list_;
};

}  // namespace settings
