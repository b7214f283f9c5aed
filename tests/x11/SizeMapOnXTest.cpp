// SPDX-License-Identifier: GPL-3.0-or-later
// The size map window on an X server with a window manager: clicks and keys sent through the
// server select in the list, the selection's outline is on screen, a removal redraws the map,
// Delete goes through the trash's confirmation (into a home of the test's own), and at 200% the
// map is drawn at the screen's pixels.
#include <QImage>
#include <QProcessEnvironment>
#include <QScreen>
#include <filesystem>

#include "MainWindowOnX.h"
#include "XServer.h"
#include "fixtures/OwnHome.h"
#include "fixtures/RunAgain.h"
#include "ui/dialogs/frmDelMsgDlg.h"
#include "ui/frmMainFixture.h"
#include "ui/main/PictureButton.h"
#include "ui/main/SizeMapWindow.h"

namespace xtest {
namespace {

namespace stdfs = std::filesystem;

class SizeMapOnX : public frmmaintest::MainWindowFixture {
 protected:
  static void SetUpTestSuite() { fixtures::OwnHome::Enter(); }
  static void TearDownTestSuite() { fixtures::OwnHome::Leave(); }

  // top/a (6,000 bytes) and top/b (3,000) below top (1,000 of its own), the map open, framed
  // and drawn.
  ui::SizeMapWindow* OpenOnTree() {
    tree.File("top/own", 1000);
    tree.File("top/a/f", 6000);
    tree.File("top/b/f", 3000);
    PickAndAdd(tree.Path("top"));
    window->mn_sizemap->trigger();
    ui::SizeMapWindow* map = window->SizeMap();
    if (map == nullptr) return nullptr;
    WaitForFrame(map);
    EXPECT_TRUE(WaitUntilActive(map)) << "the window manager did not activate the map";
    WaitUntilDrawn(map);
    return map;
  }

  static void WaitUntilDrawn(ui::SizeMapWindow* map) {
    EXPECT_TRUE(QTest::qWaitFor([map] { return map->UpToDate(); }, 10000))
        << "the map was not drawn";
    QTest::qWait(100);  // painted and on the server
  }

  QPoint Centre(ui::SizeMapWindow* map, const char* relative) {
    return map->RectOf(tree.Path(relative)).center().toPoint();
  }

  std::vector<std::string> SelectedKeys() const {
    std::vector<std::string> keys;
    for (const auto& item : window->ListItems())
      if (item->selected) keys.push_back(item->key);
    return keys;
  }
};

TEST_F(SizeMapOnX, AClickSelectsInTheListTheOutlineShowsAndARemovalRedraws) {
  ui::SizeMapWindow* map = OpenOnTree();
  ASSERT_NE(map, nullptr);
  EXPECT_FALSE(FrameExtents(map).isEmpty());
  ClickAt(map->Map(), Centre(map, "top/a"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !SelectedKeys().empty(); }, 5000));
  EXPECT_EQ(SelectedKeys(), std::vector<std::string>{tree.Path("top/a")});
  EXPECT_EQ(map->OutlinedKeys(), std::vector<std::string>{tree.Path("top/a")});

  // On screen: the outline's white line just inside the rectangle's top edge, where the
  // picture alone has the rectangle's colours.
  QTest::qWait(150);
  const QRectF a = map->RectOf(tree.Path("top/a"));
  const qreal ratio = map->windowHandle()->devicePixelRatio();
  const QImage screen = map->screen()->grabWindow(map->winId()).toImage();
  const QImage picture = map->ShownPicture();
  bool whiteOnScreen = false, whiteInPicture = false;
  for (int dy = 0; dy <= 4; ++dy) {
    const QPoint inMap(qRound(a.center().x()), qRound(a.top()) + dy);
    const QPoint inWindow = map->Map()->mapTo(map, inMap);
    whiteOnScreen |= screen.pixelColor(qRound(inWindow.x() * ratio),
                                       qRound(inWindow.y() * ratio)) == QColor(Qt::white);
    whiteInPicture |= picture.pixelColor(qRound(inMap.x() * ratio), qRound(inMap.y() * ratio)) ==
                      QColor(Qt::white);
  }
  EXPECT_TRUE(whiteOnScreen) << "no outline on screen";
  EXPECT_FALSE(whiteInPicture);

  // Removing the entry through the main window takes it off the map.
  window->Command5->click();
  WaitUntilDrawn(map);
  EXPECT_TRUE(map->RectOf(tree.Path("top/a")).isEmpty());
  EXPECT_FALSE(map->RectOf(tree.Path("top/b")).isEmpty());
}

TEST_F(SizeMapOnX, DeleteThroughTheServerAsksAndMovesToTheTrash) {
  ui::SizeMapWindow* map = OpenOnTree();
  ASSERT_NE(map, nullptr);
  ClickAt(map->Map(), Centre(map, "top/b"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return SelectedKeys().size() == 1; }, 5000));
  fixtures::AnswerNextModal([](QWidget* dialog) {
    auto* confirm = qobject_cast<ui::frmDelMsgDlg*>(dialog);
    ASSERT_NE(confirm, nullptr) << "no confirmation";
    EXPECT_EQ(confirm->windowTitle(), QStringLiteral("選択フォルダをごみ箱へ移動"));
    fixtures::PressButton(dialog, QStringLiteral("はい(Y)"));
  });
  PressKeys(QStringLiteral("Delete"));
  ASSERT_TRUE(QTest::qWaitFor([] { return fixtures::PendingModalAnswers() == 0; }, 10000))
      << "the confirmation did not open";
  ASSERT_TRUE(fixtures::WaitForModalAnswers());
  EXPECT_FALSE(stdfs::exists(tree.Path("top/b")));
  EXPECT_TRUE(stdfs::is_directory(fixtures::OwnHome::Trash() / "files" / "b"));
  WaitUntilDrawn(map);
  EXPECT_TRUE(map->RectOf(tree.Path("top/b")).isEmpty());
}

constexpr const char* kChildMark = "QUILLMO_SIZEMAP_SCALE_CHILD";

TEST_F(SizeMapOnX, AtTwiceTheScaleTheMapIsDrawnAtTheScreensPixels) {
  if (!fixtures::IsTheRunAgain(kChildMark)) {
    QProcessEnvironment scale;
    scale.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    fixtures::RunThisTestAgain(scale, kChildMark);
    return;
  }
  ui::SizeMapWindow* map = OpenOnTree();
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->windowHandle()->devicePixelRatio(), 2.0);
  EXPECT_EQ(map->ShownPicture().devicePixelRatio(), 2.0);
  EXPECT_EQ(map->ShownPicture().size(), map->Map()->size() * 2);
}

}  // namespace
}  // namespace xtest
