// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menu bar and the list's pop-up menu: their items and captions, the
// enabling of the edit and tool menus as they open, and when the pop-up comes up.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <vector>

#include "frmMainFixture.h"

namespace frmmaintest {
namespace {

class frmMainMenu : public MainWindowFixture {
 protected:
  // Opens the menu bar's menu through its access key, as the user does with Alt and the
  // letter; returns the menu that came up (null when none did).
  QMenu* OpenByKey(Qt::Key letter) {
    QTest::keyClick(window.get(), letter, Qt::AltModifier);
    if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000)) {
      return nullptr;
    }
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  }

  void CloseMenus() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }

  void TearDown() override {
    CloseMenus();
    MainWindowFixture::TearDown();
  }

  // Lists three folders: top, top/a, top/b.
  void ListThree() {
    tree.Dir("top/a");
    tree.Dir("top/b");
    PickAndAdd(tree.Path("top"));
    ASSERT_EQ(window->ListItems().Count(), 3);
  }
};

// Each item as "name:caption"; a separator as its name alone.
std::vector<std::string> ItemsOf(QMenu* menu) {
  std::vector<std::string> items;
  for (QAction* action : menu->actions()) {
    const QString item =
        action->isSeparator() ? action->objectName() : action->objectName() + ":" + action->text();
    items.push_back(item.toStdString());
  }
  return items;
}

TEST_F(frmMainMenu, MenuBarShowsFourMenusAndKeepsThePopUpOutOfSight) {
  std::vector<std::string> shown;
  std::vector<std::string> hidden;
  for (QAction* action : window->menuBar()->actions()) {
    const QString menu = action->menu()->objectName() + ":" + action->text();
    (action->isVisible() ? shown : hidden).push_back(menu.toStdString());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"mn_1:ファイル(&F)", "mn_2:編集(&E)",
                                             "mn_3:ツール(&T)", "mn_4:ヘルプ(&H)"}));
  EXPECT_EQ(hidden, (std::vector<std::string>{"mn_pop:ポップアップメニュー"}));

  EXPECT_EQ(ItemsOf(window->mn_1),
            (std::vector<std::string>{"mn_add:フォルダ追加(&A)", "mn_save:一覧を保存(&S)...",
                                      "mn_end:終了(&E)"}));
  EXPECT_EQ(
      ItemsOf(window->mn_2),
      (std::vector<std::string>{"mn_remove:リストから削除(&R)", "mn_clear:リストをクリア(&C)",
                                "mn1", "mn_delete:フォルダを削除(&D)", "mn_trash:ごみ箱へ移動(&G)",
                                "mn2", "mn_allselect:全て選択(&A)"}));
  EXPECT_EQ(ItemsOf(window->mn_3),
            (std::vector<std::string>{
                "mn_attribute:フォルダ属性の変更(&Z)", "mn_option:オプション(&O)",
                "mn_sizemap:サイズマップ(&M)", "mn6", "mn_showchange:前回との増減を表示(&S)",
                "mn_vanished:前回から消えたフォルダ(&V)...", "mn_clearhistory:履歴を消去(&C)..."}));
  // Off at first: the designed list of three columns.
  EXPECT_FALSE(window->mn_showchange->isChecked());
  EXPECT_EQ(ItemsOf(window->mn_4),
            (std::vector<std::string>{"mn_help:ヘルプ(&H)", "mn_version:ﾊﾞｰｼﾞｮﾝ情報(&A)..."}));
  EXPECT_EQ(ItemsOf(window->mn_pop),
            (std::vector<std::string>{
                "mn_pop_open:フォルダを開く", "mn_pop_copypath:パスをコピー",
                "mn_pop_attribute:フォルダ属性の変更", "mn3", "mn_pop_remove:リストから削除",
                "mn_pop_clear:リストをクリア", "mn4", "mn_pop_delete:フォルダを削除",
                "mn_pop_trash:ごみ箱へ移動", "mn5", "mn_pop_allselect:全て選択"}));
}

// The enabling is decided as the menu opens, from the list's item count at that moment.
TEST_F(frmMainMenu, EditAndToolItemsFollowTheListEachTimeTheMenuOpens) {
  auto expectEnabled = [this](bool entries) {
    QMenu* edit = OpenByKey(Qt::Key_E);
    ASSERT_EQ(edit, window->mn_2);
    for (QAction* item : {window->mn_remove, window->mn_clear, window->mn_delete, window->mn_trash,
                          window->mn_allselect}) {
      EXPECT_EQ(item->isEnabled(), entries) << item->objectName().toStdString();
    }
    CloseMenus();
    QMenu* tools = OpenByKey(Qt::Key_T);
    ASSERT_EQ(tools, window->mn_3);
    EXPECT_EQ(window->mn_attribute->isEnabled(), entries);
    EXPECT_TRUE(window->mn_option->isEnabled());
    EXPECT_TRUE(window->mn_sizemap->isEnabled());  // an empty list is an empty map
    CloseMenus();
  };

  expectEnabled(false);
  // The buttons stay usable with an empty list.
  for (ui::PictureButton* button :
       {window->Command3, window->Command4, window->Command5, window->Command6}) {
    EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
  }

  ListThree();
  expectEnabled(true);

  window->Command4->click();  // clear
  expectEnabled(false);

  // File, Help and every pop-up item are never disabled.
  EXPECT_EQ(OpenByKey(Qt::Key_F), window->mn_1);
  CloseMenus();
  EXPECT_EQ(OpenByKey(Qt::Key_H), window->mn_4);
  CloseMenus();
  for (QMenu* menu : {window->mn_1, window->mn_4, window->mn_pop}) {
    for (QAction* item : menu->actions()) {
      EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    }
  }
}

TEST_F(frmMainMenu, RightButtonReleaseShowsThePopUpOnlyOverAListWithEntries) {
  QWidget* rows = window->ListView1->viewport();
  const QPoint below(30, rows->height() - 10);  // empty space below any entry

  QTest::mouseClick(rows, Qt::RightButton, Qt::NoModifier, below);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "pop-up over an empty list";
  EXPECT_FALSE(window->mn_pop->isVisible());

  ListThree();
  const QRect lastRow = window->ListView1->visualRect(window->ListView1->model()->index(2, 0));
  const QPoint belowLast(30, lastRow.bottom() + 40);
  ASSERT_LT(belowLast.y(), rows->height());
  ASSERT_FALSE(window->ListView1->indexAt(belowLast).isValid());

  for (Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton}) {
    QTest::mouseClick(rows, button, Qt::NoModifier, belowLast);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "pop-up for button " << button;
  }

  QTest::mouseClick(rows, Qt::RightButton, Qt::NoModifier, belowLast);
  ASSERT_TRUE(QTest::qWaitFor([this] { return window->mn_pop->isVisible(); }, 2000))
      << "no pop-up below the last entry";
  EXPECT_EQ(QApplication::activePopupWidget(), window->mn_pop);
  EXPECT_EQ(window->mn_pop->pos(), rows->mapToGlobal(belowLast));

  QTest::keyClick(window->mn_pop, Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([this] { return !window->mn_pop->isVisible(); }, 2000));
  EXPECT_EQ(window->ListItems().Count(), 3);  // closing it did nothing
}

// The pop-up's commands act on the selection, not on the entry under the pointer.
TEST_F(frmMainMenu, PopUpItemChosenWithTheMouseActsOnTheSelection) {
  ListThree();
  window->ListItems().SetSelected(1, true);  // top
  QWidget* rows = window->ListView1->viewport();
  const QRect thirdRow = window->ListView1->visualRect(window->ListView1->model()->index(2, 0));
  // The release over the third entry, with the press elsewhere, leaves the selection as it is.
  QTest::mouseRelease(rows, Qt::RightButton, Qt::NoModifier, thirdRow.center());
  ASSERT_TRUE(QTest::qWaitFor([this] { return window->mn_pop->isVisible(); }, 2000));
  QTest::mouseClick(window->mn_pop, Qt::LeftButton, Qt::NoModifier,
                    window->mn_pop->actionGeometry(window->mn_pop_remove).center());

  EXPECT_FALSE(window->mn_pop->isVisible());
  EXPECT_EQ(Keys(), (std::vector<std::string>{tree.Path("top/a"), tree.Path("top/b")}));
  EXPECT_EQ(Panel1(), CountText(2));
}

}  // namespace
}  // namespace frmmaintest
