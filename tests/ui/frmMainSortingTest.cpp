// SPDX-License-Identifier: GPL-3.0-or-later
// Sorting the list by column clicks, and opening the selected folder by a double click.
#include <QHeaderView>
#include <QRadioButton>
#include <QUrl>

#include "fixtures/FakeDesktop.h"
#include "frmMainFixture.h"

namespace frmmaintest {
namespace {

// Three folders of 900, 1,000 and 25,000,000 bytes under "top" (25,001,900 bytes), named so
// that neither their names nor their grouped size texts give the numeric order.
class frmMainSorting : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    tree.File("top/x/f", 900);
    tree.File("top/a/f", 1000);
    tree.File("top/m/f", 25000000);
    window->Option1[1]->setChecked(true);
    PickAndAdd(tree.Path("top"));
    ASSERT_EQ(Keys().size(), 4u);
  }

  void ClickHeader(int column) {
    QHeaderView* header = window->ListView1->header();
    const QPoint point(header->sectionViewportPosition(column - 1) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, point);
  }

  std::vector<std::string> Names(std::initializer_list<const char*> relative) const {
    std::vector<std::string> paths;
    for (const char* name : relative) paths.push_back(tree.Path(name));
    return paths;
  }
};

TEST_F(frmMainSorting, SizesSortAsNumbersFirstAscendingThenDescendingAndStayGrouped) {
  ClickHeader(2);
  EXPECT_EQ(Keys(), Names({"top/x", "top/a", "top/m", "top"}));
  EXPECT_EQ(Sizes(), (std::vector<std::string>{"900", "1,000", "25,000,000", "25,001,900"}));
  EXPECT_FALSE(window->ListItems().Sorted());

  ClickHeader(2);
  EXPECT_EQ(Keys(), Names({"top", "top/m", "top/a", "top/x"}));
  EXPECT_EQ(Sizes(), (std::vector<std::string>{"25,001,900", "25,000,000", "1,000", "900"}));
}

// One direction for the whole list, flipped by every click whatever the column.
TEST_F(frmMainSorting, ClicksOnDifferentColumnsAlternateTheDirection) {
  ClickHeader(1);  // ascending by name: a, m, top, x
  EXPECT_EQ(Keys(), Names({"top/a", "top/m", "top", "top/x"}));
  ClickHeader(3);  // descending by path
  EXPECT_EQ(Keys(), Names({"top/x", "top/m", "top/a", "top"}));
}

TEST_F(frmMainSorting, AnEntryAddedAfterASortGoesToTheEnd) {
  ClickHeader(1);
  tree.Dir("b");
  window->Option1[0]->setChecked(true);
  PickAndAdd(tree.Path("b"));
  EXPECT_EQ(Keys(), Names({"top/a", "top/m", "top", "top/x", "b"}));
}

TEST_F(frmMainSorting, DoubleClickOpensTheSelectedFolderAndFocusesTheList) {
  fixtures::FakeDesktop desktop;
  const QString files = QStringLiteral("files.desktop");
  desktop.InstallApp(files, QStringLiteral("FileManager;"), QStringLiteral("inode/directory;"));
  window->Command1->setFocus();
  QWidget* rows = window->ListView1->viewport();

  // Nothing selected: nothing happens.
  const QPoint below(20, rows->height() - 5);
  QTest::mouseDClick(rows, Qt::LeftButton, Qt::NoModifier, below);
  EXPECT_TRUE(desktop.NothingStarted());

  const QRect second = window->ListView1->visualRect(window->ListView1->model()->index(1, 0));
  QTest::mouseClick(rows, Qt::LeftButton, Qt::NoModifier, second.center());
  QTest::mouseDClick(rows, Qt::LeftButton, Qt::NoModifier, second.center());

  const QStringList started = desktop.Started(files);
  ASSERT_EQ(started.size(), 1);
  EXPECT_EQ(QUrl(started[0]).toLocalFile().toStdString(), window->ListItems().Item(2).key);
  EXPECT_TRUE(window->ListView1->hasFocus());
}

}  // namespace
}  // namespace frmmaintest
