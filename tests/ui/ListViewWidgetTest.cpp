// SPDX-License-Identifier: GPL-3.0-or-later
// The folder list on screen, driven through the real widget on the offscreen platform: the
// selection kept in step with the store both ways, the signals the main window handles, and
// the model's contract while the store sorts and removes.
#include "ui/widgets/ListViewWidget.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "engine/list/ListView.h"
#include "ui/PaintedSelection.h"

namespace {

using engine::ListItem;
using engine::ListView;
using ui::ListViewWidget;

// Any Qt warning during the test is a failure: QAbstractItemModelTester reports through them.
class FailOnQtWarnings {
 public:
  FailOnQtWarnings() { previous_ = qInstallMessageHandler(&Handle); }
  ~FailOnQtWarnings() { qInstallMessageHandler(previous_); }

 private:
  static void Handle(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
      ADD_FAILURE() << "Qt: " << message.toStdString();
  }
  QtMessageHandler previous_;
};

std::vector<int> StoreSelection(const ListView& store) {
  std::vector<int> positions;
  for (int p = 1; p <= store.Count(); ++p)
    if (store.Item(p).selected) positions.push_back(p);
  return positions;
}

// The rows the view paints as selected; every row of these short lists is in sight.
std::vector<int> ViewSelection(ListViewWidget& list) {
  const testsupport::PaintedRows painted = testsupport::PaintedSelection(list);
  EXPECT_EQ(static_cast<int>(painted.inSight.size()), list.model()->rowCount())
      << "rows out of sight";
  return painted.selected;
}

// A window holding a line edit and the list over a store of five items, texts e..a.
class ListViewWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* texts[] = {"e", "d", "c", "b", "a"};
    for (const char* text : texts) {
      const int p = store.Add(std::string("/k/") + text, text);
      store.SetSubItem(p, 1, "0");
      store.SetSubItem(p, 2, std::string("/k/") + text);
    }
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    edit = new QLineEdit(window.get());
    layout->addWidget(edit);
    list = new ListViewWidget(store, window.get());
    layout->addWidget(list);
    window->resize(500, 400);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  QPoint RowPoint(int row) const { return list->visualRect(list->model()->index(row, 0)).center(); }
  void Click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, RowPoint(row));
  }

  ListView store;  // outlives the window
  std::unique_ptr<QWidget> window;
  QLineEdit* edit = nullptr;
  ListViewWidget* list = nullptr;
};

TEST_F(ListViewWidgetTest, ClicksSelectInTheStore) {
  Click(1);
  EXPECT_EQ(StoreSelection(store), (std::vector<int>{2}));
  EXPECT_EQ(store.FocusedPosition(), 2);
  EXPECT_EQ(store.SelectedItem()->key, "/k/d");

  Click(3, Qt::ShiftModifier);
  EXPECT_EQ(StoreSelection(store), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(store.SelectedItem()->key, "/k/b");  // the focused one

  Click(2, Qt::ControlModifier);  // takes position 3 out, and focuses it
  EXPECT_EQ(StoreSelection(store), (std::vector<int>{2, 4}));
  EXPECT_EQ(store.FocusedPosition(), 3);
  EXPECT_EQ(store.SelectedItem()->key, "/k/d");  // focused but unselected: the first selected

  Click(0);
  EXPECT_EQ(StoreSelection(store), (std::vector<int>{1}));
  EXPECT_EQ(ViewSelection(*list), StoreSelection(store));
}

TEST_F(ListViewWidgetTest, CtrlASelectsAllInTheStoreAndQtKeepsNoRanges) {
  Click(2);
  QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(store.SelectedCount(), 5);
  EXPECT_EQ(ViewSelection(*list), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(list->selectionModel()->selection().isEmpty());
}

// Shift-clicks and Ctrl-clicks replace and toggle in the store as in a report view, and the
// painted rows follow: a Shift-click after another replaces the range the first one made.
TEST_F(ListViewWidgetTest, ShiftAndCtrlClicksEditTheStoresSelection) {
  Click(0);
  Click(2, Qt::ShiftModifier);
  EXPECT_EQ(StoreSelection(store), (std::vector<int>{1, 2, 3}));
  Click(1, Qt::ShiftModifier);  // from the same anchor: 1..2
  EXPECT_EQ(StoreSelection(store), (std::vector<int>{1, 2}));
  Click(4, Qt::ControlModifier);
  EXPECT_EQ(StoreSelection(store), (std::vector<int>{1, 2, 5}));
  Click(0, Qt::ControlModifier);
  EXPECT_EQ(StoreSelection(store), (std::vector<int>{2, 5}));
  EXPECT_EQ(ViewSelection(*list), StoreSelection(store));
  // Shift+Down from the anchor the last Ctrl-click set (1) takes the place of what that
  // click did: 1..2 selected, 5 kept.
  QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(StoreSelection(store), (std::vector<int>{1, 2, 5}));
  QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);  // toggles the focused entry
  EXPECT_EQ(StoreSelection(store), (std::vector<int>{1, 5}));
  EXPECT_EQ(ViewSelection(*list), StoreSelection(store));

  // A right-click on a selected entry keeps the whole selection (for the pop-up menu); a
  // click on the empty space below the rows clears it.
  store.SetAllSelected(true);
  QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, RowPoint(3));
  EXPECT_EQ(store.SelectedCount(), 5);
  const QPoint below(30, list->visualRect(list->model()->index(4, 0)).bottom() + 40);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, below);
  EXPECT_EQ(store.SelectedCount(), 0);
  EXPECT_TRUE(ViewSelection(*list).empty());
}

TEST_F(ListViewWidgetTest, SelectingInTheStoreShowsInTheView) {
  store.SetSelected(3, true);
  EXPECT_EQ(ViewSelection(*list), (std::vector<int>{3}));
  store.SetAllSelected(true);
  EXPECT_EQ(ViewSelection(*list), (std::vector<int>{1, 2, 3, 4, 5}));
  store.SetRangeSelected(2, 4, false);
  EXPECT_EQ(ViewSelection(*list), (std::vector<int>{1, 5}));
  // The view's echo did not write anything back.
  EXPECT_EQ(StoreSelection(store), (std::vector<int>{1, 5}));
  store.SetAllSelected(false);
  EXPECT_TRUE(ViewSelection(*list).empty());
  EXPECT_TRUE(StoreSelection(store).empty());
}

TEST_F(ListViewWidgetTest, SelectionAndFocusStayOnTheirItemsWhenTheStoreChanges) {
  Click(0);
  Click(1, Qt::ControlModifier);  // "e" and "d" selected, "d" focused
  store.SetSorted(true);          // a b c d e
  EXPECT_EQ(StoreSelection(store), (std::vector<int>{4, 5}));
  EXPECT_EQ(ViewSelection(*list), StoreSelection(store));
  EXPECT_EQ(list->currentIndex().row(), 3);
  EXPECT_EQ(store.FocusedPosition(), 4);

  store.Remove(1);  // b c d e
  EXPECT_EQ(ViewSelection(*list), (std::vector<int>{3, 4}));
  EXPECT_EQ(StoreSelection(store), (std::vector<int>{3, 4}));
  EXPECT_EQ(list->currentIndex().row() + 1, store.FocusedPosition());

  store.Add("/k/cc", "cc");  // sorted in between, not selected: b c cc d e
  EXPECT_EQ(store.Item(3).key, "/k/cc");
  EXPECT_EQ(ViewSelection(*list), (std::vector<int>{4, 5}));
  EXPECT_EQ(StoreSelection(store), (std::vector<int>{4, 5}));

  // Removing many is a reset for the view; the store's selection and focus come back.
  store.RemoveIf([](const ListItem& item) { return item.key == "/k/b" || item.key == "/k/e"; });
  EXPECT_EQ(StoreSelection(store), (std::vector<int>{3}));
  EXPECT_EQ(ViewSelection(*list), (std::vector<int>{3}));
  EXPECT_EQ(list->currentIndex().row() + 1, store.FocusedPosition());
  EXPECT_EQ(store.Item(store.FocusedPosition()).key, "/k/d");

  // Removing the focused item moves the focus to its neighbour in view and store alike, and
  // leaves the view's scrolling on keyboard moves as it was.
  store.Remove(store.FocusedPosition());  // c cc
  EXPECT_EQ(store.FocusedPosition(), 2);
  EXPECT_EQ(list->currentIndex().row(), 1);
  EXPECT_TRUE(list->hasAutoScroll());
}

TEST_F(ListViewWidgetTest, HeaderClicksReportOneBasedColumnsAndDoNotSort) {
  QSignalSpy spy(list, &ListViewWidget::ColumnClicked);
  QHeaderView* header = list->header();
  for (int section = 0; section < 3; ++section) {
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }
  ASSERT_EQ(spy.count(), 3);
  EXPECT_EQ(spy.at(0).at(0).toInt(), 1);
  EXPECT_EQ(spy.at(1).at(0).toInt(), 2);
  EXPECT_EQ(spy.at(2).at(0).toInt(), 3);
  EXPECT_EQ(store.Item(1).text, "e");
  EXPECT_EQ(list->model()->index(0, 0).data().toString(), "e");
}

TEST_F(ListViewWidgetTest, ButtonReleaseIsReportedAlsoBelowTheLastRow) {
  QSignalSpy spy(list, &ListViewWidget::MouseButtonReleased);
  const QPoint below(30, list->visualRect(list->model()->index(4, 0)).bottom() + 40);
  ASSERT_LT(below.y(), list->viewport()->height());
  ASSERT_FALSE(list->indexAt(below).isValid());
  QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, below);
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).value<Qt::MouseButton>(), Qt::RightButton);
  EXPECT_EQ(spy.at(0).at(1).toPoint(), list->viewport()->mapToGlobal(below));

  Click(2);
  ASSERT_EQ(spy.count(), 2);
  EXPECT_EQ(spy.at(1).at(0).value<Qt::MouseButton>(), Qt::LeftButton);
}

TEST_F(ListViewWidgetTest, LeftDoubleClickIsReported) {
  QSignalSpy spy(list, &ListViewWidget::ItemDoubleClicked);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, RowPoint(1));
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(store.SelectedItem()->key, "/k/d");
  QTest::mouseDClick(list->viewport(), Qt::RightButton, Qt::NoModifier, RowPoint(1));
  EXPECT_EQ(spy.count(), 1);
}

TEST_F(ListViewWidgetTest, DropsOfAnyDataReachFilesDroppedAsCopies) {
  std::vector<const QMimeData*> delivered;
  QObject::connect(list, &ListViewWidget::FilesDropped,
                   [&delivered](const QMimeData* data) { delivered.push_back(data); });
  // Drops go to the viewport through the window, after an accepted drag-enter.
  auto drop = [this](const QMimeData& data, Qt::DropActions actions) {
    const QPoint at = list->viewport()->mapTo(window.get(), QPoint(20, 20));
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->windowHandle(), &enter);
    QDropEvent dropped(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->windowHandle(), &dropped);
    return dropped.isAccepted() ? dropped.dropAction() : Qt::IgnoreAction;
  };

  QMimeData files;
  files.setUrls({QUrl::fromLocalFile("/tmp"), QUrl::fromLocalFile("/usr")});
  EXPECT_EQ(drop(files, Qt::CopyAction | Qt::MoveAction), Qt::CopyAction);
  QMimeData text;
  text.setText("not a file");
  EXPECT_EQ(drop(text, Qt::CopyAction), Qt::CopyAction);
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_EQ(delivered[0], &files);
  EXPECT_EQ(delivered[1], &text);

  // A source that offers only a move is refused: accepting it would let it delete the files.
  EXPECT_EQ(drop(files, Qt::MoveAction), Qt::IgnoreAction);
  EXPECT_EQ(delivered.size(), 2u);
  EXPECT_EQ(store.Count(), 5);  // the list decides nothing itself
}

TEST_F(ListViewWidgetTest, StoreSetFocusGivesTheListTheKeyboardFocus) {
  edit->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([this] { return edit->hasFocus(); }));
  store.SetFocus();
  EXPECT_TRUE(list->hasFocus());
}

TEST_F(ListViewWidgetTest, ColumnsTakeHeadersAndAlignment) {
  list->SetColumn(1, QString::fromUtf8("サイズ(ﾊﾞｲﾄ)"), Qt::AlignRight, 96);
  const QAbstractItemModel* model = list->model();
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("サイズ(ﾊﾞｲﾄ)"));
  EXPECT_TRUE(model->index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
  EXPECT_TRUE(model->index(0, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignLeft);
  EXPECT_EQ(list->header()->sectionSize(1), 96);
  EXPECT_EQ(model->index(4, 2).data().toString(), "/k/a");
}

TEST(ListViewWidgetLifetimeTest, StoreAndWidgetMayGoInEitherOrder) {
  auto store = std::make_unique<ListView>();
  store->Add("a", "a");
  auto widget = std::make_unique<ListViewWidget>(*store);
  EXPECT_EQ(widget->model()->rowCount(), 1);
  store.reset();
  EXPECT_EQ(widget->model()->rowCount(), 0);
  widget->selectAll();
  widget.reset();

  ListView kept;
  { ListViewWidget shortLived(kept); }
  EXPECT_EQ(kept.Observer(), nullptr);
  EXPECT_NO_THROW(kept.Add("b", "b"));
}

TEST(ListViewModelTest, KeepsTheModelContractWhileTheStoreSortsAndRemoves) {
  FailOnQtWarnings failOnWarnings;
  ListView store;
  ui::ListViewModel model(store);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
  QSignalSpy layoutChanges(&model, &QAbstractItemModel::layoutChanged);

  for (int i = 0; i < 30; ++i) {
    const std::string key = "/t/" + std::to_string(i);
    const int p = store.Add(key, "name" + std::to_string((i * 7) % 30));
    store.SetSubItem(p, 1, std::to_string(1000 - i));
    store.SetSubItem(p, 2, key);
  }
  // Persistent indexes (a view's current row and selection) must follow their items.
  const QPersistentModelIndex tracked(model.index(3, 2));
  ASSERT_EQ(tracked.data().toString(), "/t/3");

  store.SetSorted(true);
  EXPECT_EQ(layoutChanges.count(), 1);
  EXPECT_EQ(tracked.data().toString(), "/t/3");
  EXPECT_EQ(store.Item(tracked.row() + 1).key, "/t/3");
  store.SetSortOrder(1);
  store.SetSortKey(1);
  EXPECT_EQ(layoutChanges.count(), 3);
  EXPECT_EQ(tracked.data().toString(), "/t/3");
  EXPECT_EQ(tracked.column(), 2);
  store.SetSorted(true);  // already in order: no layout change
  EXPECT_EQ(layoutChanges.count(), 3);

  store.SetSubItem(2, 1, "changed");
  EXPECT_EQ(model.index(1, 1).data().toString(), "changed");
  store.Add("/t/new", "zzz");
  store.Remove(tracked.row() == 4 ? 6 : 5);
  EXPECT_EQ(tracked.data().toString(), "/t/3");
  // Removing many is a reset: persistent indexes end (the widget restores its selection and
  // current row from the store).
  store.RemoveIf([](const ListItem& item) { return item.key.back() == '1'; });
  EXPECT_EQ(model.rowCount(), store.Count());
  EXPECT_FALSE(tracked.isValid());
  store.Clear();
  EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
