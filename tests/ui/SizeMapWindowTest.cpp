// SPDX-License-Identifier: GPL-3.0-or-later
// ツール → サイズマップ on the real windows: the map of a real tree, kept in step with the list
// both ways (clicks, Ctrl+clicks, the list's selection outlined, removals, the arrow keys),
// opening a folder, Delete through the trash's confirmation into a home of the test's own, and
// the window's place kept in quillmo.ini.
#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <filesystem>

#include "fixtures/FakeDesktop.h"
#include "fixtures/OwnHome.h"
#include "frmMainFixture.h"
#include "ui/dialogs/frmDelMsgDlg.h"
#include "ui/main/SizeMapWindow.h"

namespace frmmaintest {
namespace {

namespace stdfs = std::filesystem;

class SizeMap : public MainWindowFixture {
 protected:
  static void SetUpTestSuite() { fixtures::OwnHome::Enter(); }
  static void TearDownTestSuite() { fixtures::OwnHome::Leave(); }

  // top (1,000 bytes of its own), top/a (6,000, 2,000 of them in top/a/x), top/b (3,000).
  void ListTree() {
    tree.File("top/own", 1000);
    tree.File("top/a/f", 4000);
    tree.File("top/a/x/f", 2000);
    tree.File("top/b/f", 3000);
    PickAndAdd(tree.Path("top"));
    ASSERT_EQ(window->ListItems().Count(), 4);
  }

  ui::SizeMapWindow* OpenMap() {
    window->mn_sizemap->trigger();
    ui::SizeMapWindow* map = window->SizeMap();
    EXPECT_NE(map, nullptr);
    if (map != nullptr) WaitUntilDrawn(map);
    return map;
  }

  static void WaitUntilDrawn(ui::SizeMapWindow* map) {
    EXPECT_TRUE(QTest::qWaitFor([map] { return map->UpToDate(); }, 10000))
        << "the map was not drawn";
  }

  QPoint Centre(ui::SizeMapWindow* map, const std::string& relative) {
    const QRectF r = map->RectOf(tree.Path(relative));
    EXPECT_FALSE(r.isEmpty()) << relative << " is not on the map";
    return r.center().toPoint();
  }

  std::vector<std::string> SelectedKeys() const {
    std::vector<std::string> keys;
    for (const auto& item : window->ListItems())
      if (item->selected) keys.push_back(item->key);
    return keys;
  }

  static double Area(const QRectF& r) { return r.width() * r.height(); }
};

TEST_F(SizeMap, ShowsTheListNestedByPathWithAreasAsTheSizesAndLeavesTheMainWindowUsable) {
  ListTree();
  ui::SizeMapWindow* map = OpenMap();
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->isVisible());
  EXPECT_FALSE(map->isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(map->windowTitle(), QStringLiteral("サイズマップ - Quillmo"));

  const QRectF top = map->RectOf(tree.Path("top"));
  const QRectF a = map->RectOf(tree.Path("top/a"));
  const QRectF x = map->RectOf(tree.Path("top/a/x"));
  const QRectF b = map->RectOf(tree.Path("top/b"));
  auto inside = [](const QRectF& inner, const QRectF& outer) {
    return outer.adjusted(-0.01, -0.01, 0.01, 0.01).contains(inner);
  };
  EXPECT_TRUE(inside(a, top) && inside(b, top));
  EXPECT_TRUE(inside(x, a));
  EXPECT_FALSE(a.intersects(b));
  const QSize canvas = map->Map()->size();
  EXPECT_NEAR(Area(top), canvas.width() * canvas.height(), 2.0);
  EXPECT_NEAR(Area(a) / Area(top), 0.6, 0.01);
  EXPECT_NEAR(Area(x) / Area(top), 0.2, 0.01);
  EXPECT_NEAR(Area(b) / Area(top), 0.3, 0.01);
  // The own files of top are top's: the pointer over them names top.
  const QPointF inTopOnly = [&] {
    for (int py = 0; py < canvas.height(); py += 4)
      for (int px = 0; px < canvas.width(); px += 4)
        if (!a.contains(QPointF(px, py)) && !b.contains(QPointF(px, py))) return QPointF(px, py);
    return QPointF(-1, -1);
  }();
  EXPECT_EQ(map->KeyAt(inTopOnly.toPoint()), tree.Path("top"));

  // Hovering tells the name, the size as the list shows it and the path; the map's total
  // when the pointer leaves.
  const QPoint over = Centre(map, "top/a");
  QMouseEvent move(QEvent::MouseMove, over, map->Map()->mapToGlobal(over), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(map->Map(), &move);
  EXPECT_EQ(map->StatusLine()->text(),
            QStringLiteral("a　6,000 バイト　") + QString::fromStdString(tree.Path("top/a")));
  // A size that is a lower bound keeps the list's mark.
  engine::ListView& items = window->ListItems();
  for (int p = 1; p <= items.Count(); ++p) {
    if (items.Item(p).key == tree.Path("top/b")) items.SetSubItem(p, 1, "≧3,000");
  }
  WaitUntilDrawn(map);
  const QPoint overB = Centre(map, "top/b");
  QMouseEvent moveB(QEvent::MouseMove, overB, map->Map()->mapToGlobal(overB), Qt::NoButton,
                    Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(map->Map(), &moveB);
  EXPECT_EQ(map->StatusLine()->text(),
            QStringLiteral("b　≧3,000 バイト　") + QString::fromStdString(tree.Path("top/b")));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(map->Map(), &leave);
  EXPECT_EQ(map->StatusLine()->text(), QStringLiteral("4 個のﾌｫﾙﾀﾞ　合計 10,000 バイト"));

  // The main window still takes commands while the map is open.
  window->Command6->click();
  EXPECT_EQ(window->ListItems().SelectedCount(), 4);
}

TEST_F(SizeMap, AClickSelectsTheEntryInTheListCtrlClickAddsAndTheSelectionIsOutlined) {
  ListTree();
  // Enough entries below for the list to scroll.
  for (int i = 0; i < 60; ++i) tree.File("more/d" + std::to_string(100 + i) + "/f", 10);
  window->Option1[2]->setChecked(true);
  PickAndAdd(tree.Path("more"));
  ui::SizeMapWindow* map = OpenMap();
  ASSERT_NE(map, nullptr);

  QTest::mouseClick(map->Map(), Qt::LeftButton, Qt::NoModifier, Centre(map, "more/d159"));
  EXPECT_EQ(SelectedKeys(), std::vector<std::string>{tree.Path("more/d159")});
  const engine::ListView& items = window->ListItems();
  const int position = items.SelectedPosition();
  ASSERT_GT(position, 0);
  const QRect row =
      window->ListView1->visualRect(window->ListView1->model()->index(position - 1, 0));
  EXPECT_TRUE(window->ListView1->viewport()->rect().intersects(row)) << "not scrolled into view";
  EXPECT_EQ(window->ListView1->currentIndex().row(), position - 1);

  QTest::mouseClick(map->Map(), Qt::LeftButton, Qt::ControlModifier, Centre(map, "top/b"));
  EXPECT_EQ(SelectedKeys(), (std::vector<std::string>{tree.Path("top/b"), tree.Path("more/d159")}));
  std::vector<std::string> outlined = map->OutlinedKeys();
  std::sort(outlined.begin(), outlined.end());
  EXPECT_EQ(outlined, (std::vector<std::string>{tree.Path("more/d159"), tree.Path("top/b")}));

  // A selection made in the list is outlined on the map.
  window->Command6->click();
  EXPECT_EQ(map->OutlinedKeys().size(), static_cast<std::size_t>(items.Count()));
  window->ListItems().SetAllSelected(false);
  EXPECT_TRUE(map->OutlinedKeys().empty());
}

TEST_F(SizeMap, RemovingEntriesFromTheListTakesThemOffTheMap) {
  ListTree();
  ui::SizeMapWindow* map = OpenMap();
  ASSERT_NE(map, nullptr);
  QTest::mouseClick(map->Map(), Qt::LeftButton, Qt::NoModifier, Centre(map, "top/b"));
  window->Command5->click();  // remove from the list
  EXPECT_EQ(window->ListItems().Count(), 3);
  WaitUntilDrawn(map);
  EXPECT_TRUE(map->RectOf(tree.Path("top/b")).isEmpty());
  EXPECT_FALSE(map->RectOf(tree.Path("top/a")).isEmpty());
  window->Command4->click();  // clear
  WaitUntilDrawn(map);
  EXPECT_TRUE(map->RectOf(tree.Path("top")).isEmpty());
  EXPECT_EQ(map->KeyAt(map->Map()->rect().center()), "");
}

// The map follows a list that grows while it is open, an add included, drawing it again no
// more than about four times a second however often the list changes.
TEST_F(SizeMap, AListThatGrowsWhileTheMapIsOpenIsDrawnAgainAFewTimesASecondAtMost) {
  ui::SizeMapWindow* map = OpenMap();
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->RectOf(tree.Path("top")).isEmpty());
  ListTree();
  WaitUntilDrawn(map);
  EXPECT_FALSE(map->RectOf(tree.Path("top/a/x")).isEmpty());

  int pictures = 0;
  QObject::connect(map, &ui::SizeMapWindow::PictureShown, map, [&pictures] { ++pictures; });
  engine::ListView& items = window->ListItems();
  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < 100; ++i) {
    const std::string key = tree.Path("top/b") + "/n" + std::to_string(i);
    items.Add(key, "n" + std::to_string(i), "10", key);
    QTest::qWait(10);
  }
  const qint64 streamed = clock.elapsed();
  const int during = pictures;
  WaitUntilDrawn(map);
  EXPECT_GE(during, 1) << "nothing drawn while the list grew";
  EXPECT_LE(during, streamed / 250 + 2) << "drawn " << during << " times in " << streamed << " ms";
  EXPECT_FALSE(map->RectOf(tree.Path("top/b") + "/n99").isEmpty());
}

// Delete on the map moves the selection to the trash through the main window's confirmation.
TEST_F(SizeMap, DeleteMovesTheSelectionToTheTrashAfterTheConfirmation) {
  ListTree();
  ui::SizeMapWindow* map = OpenMap();
  ASSERT_NE(map, nullptr);
  QTest::mouseClick(map->Map(), Qt::LeftButton, Qt::NoModifier, Centre(map, "top/b"));
  fixtures::AnswerNextModal([](QWidget* dialog) {
    auto* confirm = qobject_cast<ui::frmDelMsgDlg*>(dialog);
    ASSERT_NE(confirm, nullptr) << "no confirmation";
    EXPECT_EQ(confirm->windowTitle(), QStringLiteral("選択フォルダをごみ箱へ移動"));
    EXPECT_EQ(confirm->Label3->text(),
              QStringLiteral("選択されている 1個 のフォルダをごみ箱へ移動しますか？"));
    fixtures::PressButton(dialog, QStringLiteral("はい(Y)"));
  });
  QTest::keyClick(map->Map(), Qt::Key_Delete);
  ASSERT_TRUE(fixtures::WaitForModalAnswers());
  EXPECT_FALSE(stdfs::exists(tree.Path("top/b")));
  EXPECT_TRUE(stdfs::is_directory(fixtures::OwnHome::Trash() / "files" / "b"));
  WaitUntilDrawn(map);
  EXPECT_TRUE(map->RectOf(tree.Path("top/b")).isEmpty());
  EXPECT_EQ(window->ListItems().Count(), 3);
}

// The arrow keys move between neighbouring rectangles; Enter and a double click open the
// selected folder as フォルダを開く does.
TEST_F(SizeMap, ArrowKeysMoveBetweenRectanglesAndEnterOrADoubleClickOpens) {
  window->Option1[0]->setChecked(true);  // folder only: plain rectangles, side by side
  tree.File("left/f", 5000);
  tree.File("right/f", 5000);
  PickAndAdd(tree.Path("left"));
  PickAndAdd(tree.Path("right"));
  ui::SizeMapWindow* map = OpenMap();
  ASSERT_NE(map, nullptr);
  const QRectF left = map->RectOf(tree.Path("left"));
  const QRectF right = map->RectOf(tree.Path("right"));
  EXPECT_FALSE(left.intersects(right));
  EXPECT_NEAR(Area(left), Area(right), 2.0);
  ASSERT_LT(left.left(), right.left()) << "the map is wider than high: side by side";

  map->Map()->setFocus();
  QTest::keyClick(map->Map(), Qt::Key_Right);  // nothing selected: the first rectangle
  EXPECT_EQ(SelectedKeys(), std::vector<std::string>{tree.Path("left")});
  QTest::keyClick(map->Map(), Qt::Key_Right);
  EXPECT_EQ(SelectedKeys(), std::vector<std::string>{tree.Path("right")});
  QTest::keyClick(map->Map(), Qt::Key_Right);  // the map's edge: stays
  EXPECT_EQ(SelectedKeys(), std::vector<std::string>{tree.Path("right")});
  QTest::keyClick(map->Map(), Qt::Key_Left);
  EXPECT_EQ(SelectedKeys(), std::vector<std::string>{tree.Path("left")});

  fixtures::FakeDesktop desktop;
  const QString files = QStringLiteral("files.desktop");
  desktop.InstallApp(files, QStringLiteral("FileManager;"), QStringLiteral("inode/directory;"));
  QTest::keyClick(map->Map(), Qt::Key_Return);
  QStringList started = desktop.Started(files);
  ASSERT_EQ(started.size(), 1);
  EXPECT_EQ(QUrl(started[0]).toLocalFile().toStdString(), tree.Path("left"));

  QTest::mouseDClick(map->Map(), Qt::LeftButton, Qt::NoModifier, right.center().toPoint());
  EXPECT_EQ(SelectedKeys(), std::vector<std::string>{tree.Path("right")});
  // The stand-in records the last start: wait for the second.
  const std::string opened = tree.Path("right");
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        const QStringList last = desktop.Started(files, 0);
        return last.size() == 1 && QUrl(last[0]).toLocalFile().toStdString() == opened;
      },
      5000))
      << "the double-clicked folder was not opened";
}

// The map's place and size are kept after the designed records when the user changed them,
// and the map comes back there; a run that leaves it as it came writes nothing for it.
TEST_F(SizeMap, ThePlaceAndSizeTheUserGaveTheMapAreKept) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  const QByteArray firstRun = [this] {
    QFile file(QString::fromStdString(settingsFile));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
  }();
  ui::SizeMapWindow* map = OpenMap();
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(map));
  window->close();
  QFile file(QString::fromStdString(settingsFile));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), firstRun) << "nothing changed, nothing written";
  file.close();

  window = std::make_unique<ui::frmMain>(QString::fromStdString(settingsFile));
  window->show();
  map = OpenMap();
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(map));
  map->resize(640, 400);
  window->close();
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray kept = file.readAll();
  file.close();
  EXPECT_TRUE(kept.startsWith(firstRun));
  const QByteArray added = kept.mid(firstRun.size());
  EXPECT_TRUE(added.startsWith("\"sizemap_rect\",\"")) << added.toStdString();
  EXPECT_TRUE(added.endsWith(",640,400\"\r\n")) << added.toStdString();

  window = std::make_unique<ui::frmMain>(QString::fromStdString(settingsFile));
  window->show();
  map = OpenMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->size(), QSize(640, 400));
}

}  // namespace
}  // namespace frmmaintest
