// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's move to the trash and path copy: the Delete key and the menu items move the
// selected folders to the trash after the confirmation, Shift+Delete still deletes them for
// good through the deletion's own confirmation, Ctrl+C and the pop-up item copy the selected
// paths. The real window, the real dialogs, the real trash of a home folder of the test's own.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "fixtures/OwnHome.h"
#include "frmMainFixture.h"
#include "ui/dialogs/frmDelMsgDlg.h"

namespace frmmaintest {
namespace {

namespace stdfs = std::filesystem;

class frmMainTrash : public MainWindowFixture {
 protected:
  // The trash reads its home once per process: one home for all tests of the process.
  static void SetUpTestSuite() { fixtures::OwnHome::Enter(); }
  static void TearDownTestSuite() { fixtures::OwnHome::Leave(); }

  // Lists top, top/a and top/b, and selects the entries at the given positions.
  void ListThree(std::initializer_list<int> selected) {
    tree.Dir("top/a");
    tree.Dir("top/b");
    PickAndAdd(tree.Path("top"));
    ASSERT_EQ(window->ListItems().Count(), 3);
    for (int p : selected) window->ListItems().SetSelected(p, true);
    window->ListView1->setFocus();
  }

  // Arms an answer for the confirmation: checks which one it is, then presses the button.
  void AnswerConfirmation(const QString& title, const QString& question, const QString& button) {
    fixtures::AnswerNextModal([=](QWidget* dialog) {
      auto* confirm = qobject_cast<ui::frmDelMsgDlg*>(dialog);
      ASSERT_NE(confirm, nullptr) << "no confirmation";
      EXPECT_EQ(confirm->windowTitle(), title);
      EXPECT_EQ(confirm->Label3->text(), question);
      fixtures::PressButton(dialog, button);
    });
  }

  static stdfs::path HomeTrashFiles() { return fixtures::OwnHome::Trash() / "files"; }
};

TEST_F(frmMainTrash, DeleteKeyMovesTheSelectionToTheTrashAfterTheConfirmation) {
  ListThree({3});  // top/b
  AnswerConfirmation(QStringLiteral("選択フォルダをごみ箱へ移動"),
                     QStringLiteral("選択されている 1個 のフォルダをごみ箱へ移動しますか？"),
                     QStringLiteral("はい(Y)"));
  QTest::keyClick(window->ListView1, Qt::Key_Delete);
  ASSERT_TRUE(fixtures::WaitForModalAnswers());

  EXPECT_EQ(Keys(), (std::vector<std::string>{tree.Path("top"), tree.Path("top/a")}));
  EXPECT_EQ(Panel1(), CountText(2));
  EXPECT_FALSE(stdfs::exists(tree.Path("top/b")));
  EXPECT_TRUE(stdfs::is_directory(HomeTrashFiles() / "b"));
}

TEST_F(frmMainTrash, NoInTheConfirmationMovesNothing) {
  ListThree({1});
  AnswerConfirmation(QStringLiteral("選択フォルダをごみ箱へ移動"),
                     QStringLiteral("選択されている 1個 のフォルダをごみ箱へ移動しますか？"),
                     QStringLiteral("いいえ(N)"));
  window->mn_trash->trigger();
  ASSERT_TRUE(fixtures::WaitForModalAnswers());
  EXPECT_EQ(window->ListItems().Count(), 3);
  EXPECT_TRUE(stdfs::is_directory(tree.Path("top/b")));
  EXPECT_FALSE(stdfs::exists(HomeTrashFiles() / "top"));
}

TEST_F(frmMainTrash, ShiftDeleteStillDeletesThroughTheDeletionConfirmation) {
  ListThree({2});  // top/a
  AnswerConfirmation(QStringLiteral("選択フォルダの削除"),
                     QStringLiteral("選択されている 1個 のフォルダを削除しますか？"),
                     QStringLiteral("はい(Y)"));
  QTest::keyClick(window->ListView1, Qt::Key_Delete, Qt::ShiftModifier);
  ASSERT_TRUE(fixtures::WaitForModalAnswers());
  EXPECT_FALSE(stdfs::exists(tree.Path("top/a")));
  EXPECT_FALSE(stdfs::exists(HomeTrashFiles() / "a"));  // gone for good, not to the trash
  EXPECT_EQ(Keys(), (std::vector<std::string>{tree.Path("top"), tree.Path("top/b")}));
}

TEST_F(frmMainTrash, CtrlCAndThePopUpItemCopyTheSelectedPathsInListOrder) {
  ListThree({3, 1});
  QApplication::clipboard()->setText(QStringLiteral("before"));
  QTest::keyClick(window->ListView1, Qt::Key_C, Qt::ControlModifier);
  const QString both = QString::fromStdString(tree.Path("top") + "\n" + tree.Path("top/b"));
  EXPECT_EQ(QApplication::clipboard()->text(), both);

  window->ListItems().SetSelected(1, false);
  window->mn_pop_copypath->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), QString::fromStdString(tree.Path("top/b")));

  // Nothing selected: the clipboard keeps what it had.
  window->ListItems().SetSelected(3, false);
  QTest::keyClick(window->ListView1, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QString::fromStdString(tree.Path("top/b")));
}

}  // namespace
}  // namespace frmmaintest
