// SPDX-License-Identifier: GPL-3.0-or-later
// The main window while an add runs: the progress bar (shown for a long add, a busy
// indicator while sizes are summed, then the share of the folders walked, 100 at the end of
// the walk, hidden after an add, a stop and a failure), and the list as the add leaves it.
// The bar's delay is set to nothing here, so that a short add counts as a long one.
#include <QMessageBox>
#include <QProgressBar>
#include <QRegion>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <vector>

#include "fixtures/NoPermissionOverride.h"
#include "frmMainFixture.h"

namespace frmmaintest {
namespace {

class frmMainProgress : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    window->ProgressDelayMs = 0;
    auto windowsHandler = window->flv->Adding;
    window->flv->Adding = [this, windowsHandler](const std::string& path) {
      windowsHandler(path);
      QProgressBar* bar = window->ProgressBar1;
      shownWhileAdding.push_back(bar->isVisible());
      if (bar->isVisible()) {
        // Over the status bar where the layout puts it, whole and on top.
        uncut = uncut && bar->visibleRegion() == QRegion(bar->rect());
        const QPoint middle = bar->mapTo(window.get(), bar->rect().center());
        onTop = onTop && window->childAt(middle) == bar;
        overStatusBar = window->StatusBar1->geometry().contains(middle);
      }
    };
    QObject::connect(window->ProgressBar1, &QProgressBar::valueChanged,
                     [this](int value) { values.push_back(value); });
  }

  bool EverShown() const {
    for (bool shown : shownWhileAdding)
      if (shown) return true;
    return false;
  }
  bool Reached(int value) const {
    for (int v : values)
      if (v == value) return true;
    return false;
  }

  std::vector<bool> shownWhileAdding;  // after each Adding event
  bool uncut = true;
  bool onTop = true;
  bool overStatusBar = false;
  std::vector<int> values;  // every value the bar took
};

TEST_F(frmMainProgress, ShowsTheShareWalkedReachesAHundredAndHidesWhenTheAddEnds) {
  const std::vector<std::string> paths = MakeTree("forty", 40);
  PickAndAdd(tree.Path("forty"));

  ASSERT_EQ(shownWhileAdding.size(), 40u);
  EXPECT_FALSE(shownWhileAdding[0]) << "shown before anything was walked";
  EXPECT_TRUE(shownWhileAdding[14]) << "shown once the walk yields";
  EXPECT_TRUE(EverShown());
  EXPECT_TRUE(uncut) << "the bar is cut off by what holds it";
  EXPECT_TRUE(onTop) << "something lies over the bar";
  EXPECT_TRUE(overStatusBar);
  ASSERT_FALSE(values.empty());
  for (std::size_t i = 1; i < values.size(); ++i) {
    if (values[i] < 0) continue;  // the reset when it is hidden
    EXPECT_GE(values[i], values[i - 1]) << "the share only grows during one walk";
  }
  EXPECT_TRUE(Reached(100));
  EXPECT_EQ(window->ProgressBar1->minimum(), 0);
  EXPECT_EQ(window->ProgressBar1->maximum(), 100);
  EXPECT_FALSE(window->ProgressBar1->isVisible());
  EXPECT_TRUE(Idle());

  // The list shows every entry the store holds, in the store's order.
  const QAbstractItemModel* model = window->ListView1->model();
  ASSERT_EQ(model->rowCount(), 40);
  for (int row = 0; row < 40; ++row)
    EXPECT_EQ(model->index(row, 2).data().toString().toStdString(),
              paths[static_cast<std::size_t>(row)]);
  EXPECT_EQ(Keys(), paths);
}

TEST_F(frmMainProgress, IsHiddenAfterAStopWithoutReachingAHundred) {
  MakeTree("many", 60);
  InFirstYield inYield(window->Panel2, [&] {
    EXPECT_TRUE(window->ProgressBar1->isVisible());
    QTest::mouseClick(window->Command2, Qt::LeftButton);
  });
  PickAndAdd(tree.Path("many"));

  ASSERT_TRUE(inYield.Ran());
  // The stop reached the walk at the yield it was pressed in.
  EXPECT_EQ(window->ListItems().Count(), 15);
  EXPECT_FALSE(Reached(100));
  EXPECT_FALSE(window->ProgressBar1->isVisible());
  EXPECT_TRUE(Idle());
}

// A drop of a folder that walks to its end and of one that cannot be read: the bar was shown
// for the first, and the failure that ends the drop leaves it hidden.
TEST_F(frmMainProgress, IsHiddenAfterAFailure) {
  MakeTree("good", 30);
  tree.Dir("bad/locked");
  tree.Chmod("bad/locked", 0);
  fixtures::NoPermissionOverride enforce;
  fixtures::ExpectPermissionsEnforced();
  bool hiddenWhenTold = false;
  fixtures::AnswerNextModal([&](QWidget* dialog) {
    hiddenWhenTold = !window->ProgressBar1->isVisible();
    fixtures::PressButton(dialog, QMessageBox::Ok);
  });
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(tree.Path("good"))),
                QUrl::fromLocalFile(QString::fromStdString(tree.Path("bad")))});
  Drop(&data);
  EXPECT_TRUE(fixtures::WaitForModalAnswers());

  EXPECT_TRUE(EverShown());
  EXPECT_TRUE(hiddenWhenTold);
  EXPECT_FALSE(window->ProgressBar1->isVisible());
  EXPECT_EQ(window->ListItems().Count(), 30);
  EXPECT_TRUE(Idle());
}

}  // namespace
}  // namespace frmmaintest
