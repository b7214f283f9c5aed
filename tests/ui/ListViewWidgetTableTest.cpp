// SPDX-License-Identifier: GPL-3.0-or-later
// The folder list as a report view, although the widget is a table view underneath: Home and
// End reach the first and last entry, Left and Right bring other columns into sight and keep
// the entry, every row is as high as the list's font; and selecting the whole list over a
// selection scattered by a sort selects it whole, in the view and in the store.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/list/ListView.h"
#include "ui/PaintedSelection.h"
#include "ui/widgets/ListViewWidget.h"

namespace {

class ListViewWidgetKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 200; ++i) {
      const std::string key = "/k/" + std::to_string(i);
      const int p = store.Add(key, "フォルダ" + std::to_string(i));
      store.SetSubItem(p, 1, std::to_string(i));
      store.SetSubItem(p, 2, key);
    }
    list = std::make_unique<ui::ListViewWidget>(store);
    for (int column = 0; column < 3; ++column) list->SetColumn(column, "c", Qt::AlignLeft, 400);
    list->resize(300, 200);
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    list->setFocus();
    list->selectionModel()->setCurrentIndex(
        list->model()->index(100, 1),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }

  int CurrentRow() const { return list->currentIndex().row(); }

  engine::ListView store;
  std::unique_ptr<ui::ListViewWidget> list;
};

TEST_F(ListViewWidgetKeys, HomeAndEndGoToTheFirstAndLastEntry) {
  QTest::keyClick(list.get(), Qt::Key_End);
  EXPECT_EQ(CurrentRow(), 199);
  EXPECT_EQ(store.FocusedPosition(), 200);
  EXPECT_EQ(store.SelectedPosition(), 200);
  QTest::keyClick(list.get(), Qt::Key_Home);
  EXPECT_EQ(CurrentRow(), 0);
  EXPECT_EQ(store.SelectedPosition(), 1);
  EXPECT_EQ(store.SelectedCount(), 1);
}

TEST_F(ListViewWidgetKeys, LeftAndRightBringOtherColumnsIntoSightAndKeepTheEntry) {
  QScrollBar* bar = list->horizontalScrollBar();
  ASSERT_GT(bar->maximum(), 0) << "the columns should be wider than the list";
  QTest::keyClick(list.get(), Qt::Key_Right);
  EXPECT_GT(bar->value(), 0);
  const int scrolled = bar->value();
  QTest::keyClick(list.get(), Qt::Key_Left);
  EXPECT_LT(bar->value(), scrolled);
  EXPECT_EQ(CurrentRow(), 100);
  EXPECT_EQ(store.SelectedPosition(), 101);
  EXPECT_EQ(store.SelectedCount(), 1);
}

// The first and last pixel rows of an image that hold ink (dark pixels).
std::pair<int, int> InkRows(const QImage& image) {
  int first = -1, last = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < 160) {
        if (first < 0) first = y;
        last = y;
        break;
      }
    }
  }
  return {first, last};
}

// Rows hold what the faces the list falls back to draw: the marks over accented capitals and
// the underscores under Hangul are painted whole, as tall as the same text drawn with room to
// spare; the rows are never lower than the list's font, and follow it.
TEST_F(ListViewWidgetKeys, RowsHoldTheInkOfTheFallbackFacesAndFollowTheFont) {
  const QString sample = QStringLiteral("\u00DC\u00C5\uD55C\uAE00_\u00C7g");
  store.SetText(1, sample.toStdString());
  list->scrollToTop();
  list->horizontalScrollBar()->setValue(0);
  QApplication::processEvents();
  const QRect cell =
      list->visualRect(list->model()->index(0, 0)).intersected(list->viewport()->rect());
  const QImage shown = list->viewport()->grab(cell).toImage();
  QImage roomy(shown.width(), cell.height() * 4, QImage::Format_RGB32);
  roomy.fill(Qt::white);
  {
    QPainter painter(&roomy);
    painter.setFont(list->font());
    painter.setPen(Qt::black);
    painter.drawText(QPointF(4, cell.height() * 2), sample);
  }
  const auto [shownTop, shownBottom] = InkRows(shown);
  const auto [roomyTop, roomyBottom] = InkRows(roomy);
  ASSERT_GE(shownTop, 0);
  EXPECT_GT(shownTop, 0) << "ink touches the row's top edge: clipped";
  EXPECT_LT(shownBottom, shown.height() - 1) << "ink touches the row's bottom edge: clipped";
  EXPECT_NEAR(shownBottom - shownTop, roomyBottom - roomyTop, 1);

  EXPECT_GE(list->rowHeight(0), list->fontMetrics().height());
  const int before = list->rowHeight(0);
  QFont larger = list->font();
  larger.setPointSize(larger.pointSize() * 2);
  list->setFont(larger);
  EXPECT_GE(list->rowHeight(150), QFontMetrics(larger).height());
  EXPECT_GT(list->rowHeight(150), before);
  EXPECT_FALSE(list->verticalHeader()->isVisible());
}

TEST_F(ListViewWidgetKeys, SelectingAllOverAScatteredSelectionSelectsEveryEntry) {
  store.SetAllSelected(false);
  store.SetRangeSelected(1, 100, true);
  store.SetSortKey(1);  // the sizes 0..199 as texts: "0", "1", "10", "100", ... scatter them
  store.SetSorted(true);
  store.SetSorted(false);
  ASSERT_EQ(store.SelectedCount(), 100);
  int runs = 0;
  for (int p = 1; p <= store.Count(); ++p)
    runs += store.Item(p).selected && (p == 1 || !store.Item(p - 1).selected);
  ASSERT_GT(runs, 10) << "the sort should scatter the selection";
  {
    const testsupport::PaintedRows painted = testsupport::PaintedSelection(*list);
    ASSERT_GT(painted.inSight.size(), 5u);
    std::vector<int> expected;
    for (int p : painted.inSight)
      if (store.Item(p).selected) expected.push_back(p);
    EXPECT_EQ(painted.selected, expected) << "the scattered selection as painted";
  }

  for (bool fromView : {true, false}) {
    SCOPED_TRACE(fromView ? "Ctrl+A in the view" : "select all in the store");
    if (fromView) {
      QTest::keyClick(list.get(), Qt::Key_A, Qt::ControlModifier);
    } else {
      store.SetAllSelected(false);
      store.SetRangeSelected(3, 60, true);
      store.SetAllSelected(true);
    }
    EXPECT_EQ(store.SelectedCount(), 200);
    const testsupport::PaintedRows painted = testsupport::PaintedSelection(*list);
    ASSERT_GT(painted.inSight.size(), 5u);
    EXPECT_EQ(painted.selected, painted.inSight);
    EXPECT_TRUE(list->selectionModel()->selection().isEmpty()) << "Qt keeps no ranges of its own";
  }
}

}  // namespace
