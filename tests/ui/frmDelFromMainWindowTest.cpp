// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's delete button: it asks through the real dialogs, over the window, deletes
// the selected folders and shows the new entry count.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <filesystem>

#include "frmMainFixture.h"
#include "ui/dialogs/frmDelFolder.h"
#include "ui/dialogs/frmDelMsgDlg.h"
#include "ui/widgets/ListViewWidget.h"

namespace frmmaintest {
namespace {

class frmDelFromMainWindow : public MainWindowFixture {};

TEST_F(frmDelFromMainWindow, DeleteButtonAsksDeletesAndCounts) {
  tree.Dir("A/B");
  tree.Dir("A/C");
  tree.Dir("A/D");
  window->Option1[1]->click();  // the folder and its direct subfolders
  PickAndAdd(tree.Path("A"));
  ASSERT_EQ(window->ListItems().Count(), 4);
  tree.Chmod("A/D", 0555);
  // Select B and D (positions 2 and 4).
  engine::ListView& items = window->ListItems();
  for (int p = 1; p <= items.Count(); ++p) {
    const std::string name = std::filesystem::path(items.Item(p).key).filename().string();
    items.SetSelected(p, name == "B" || name == "D");
  }

  QWidget* confirmParent = nullptr;
  fixtures::AnswerNextModal([&](QWidget* dialog) {
    auto* confirm = qobject_cast<ui::frmDelMsgDlg*>(dialog);
    ASSERT_NE(confirm, nullptr);
    confirmParent = confirm->parentWidget();
    confirm->Command1->click();
  });
  fixtures::AnswerNextModal([&](QWidget* dialog) {
    auto* question = qobject_cast<ui::frmDelFolder*>(dialog);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->Label1->text(),
              QStringLiteral("フォルダ '\u2068D\u2069' は 読み取り専用 フォルダです"));
    question->Command1->click();
  });
  window->Command3->click();

  EXPECT_EQ(confirmParent, window.get());
  EXPECT_FALSE(std::filesystem::exists(tree.Path("A/B")));
  EXPECT_FALSE(std::filesystem::exists(tree.Path("A/D")));
  EXPECT_TRUE(std::filesystem::exists(tree.Path("A/C")));
  EXPECT_EQ(Keys(), (std::vector<std::string>{tree.Path("A"), tree.Path("A/C")}));
  EXPECT_EQ(Panel1(), CountText(2));
}

}  // namespace
}  // namespace frmmaintest
