// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checks of the main window on an X server shared by the tests at 100% and at 200% scale.
#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QWindow>
#include <string>

#include "XServer.h"
#include "ui/main/frmMain.h"
#include "ui/widgets/ListViewWidget.h"

namespace xtest {

// Waits until the window manager has framed the window (a while on a loaded machine). Qt
// learns the frame's size from the server later, or (when it asked before the window manager
// had framed the window) not at all; the layout does not depend on it.
inline void WaitForFrame(QWidget* window) {
  ASSERT_TRUE(QTest::qWaitFor([window] { return !FrameExtents(window).isEmpty(); }, 15000))
      << "the window manager gave the window no frame";
  QTest::qWait(150);
}

// The list's bottom edge is the status bar's top edge: in the window's geometry, whose size
// agrees with the server's, and on screen, where no row of window background lies between the
// two, under the window manager's frame and title bar.
inline void ExpectTheListMeetsTheStatusBar(ui::frmMain& window, const std::string& when) {
  SCOPED_TRACE(when);
  const qreal ratio = window.windowHandle()->devicePixelRatio();
  EXPECT_EQ(ServerGeometry(&window).size(), window.size() * ratio);
  const QList<int> extents = FrameExtents(&window);
  ASSERT_EQ(extents.size(), 4);
  EXPECT_GT(extents[2], 0) << "no title bar";

  const int statusTop = window.StatusBar1->y();
  const QPoint listBottomLeft =
      window.ListView1->mapTo(&window, QPoint(0, window.ListView1->height()));
  EXPECT_EQ(listBottomLeft.y(), statusTop);
  EXPECT_EQ(window.ListView1->width(), window.width());

  const QImage screen = window.screen()->grabWindow(window.winId()).toImage();
  const QColor background = window.palette().color(QPalette::Window);
  const int x = qRound((listBottomLeft.x() + window.ListView1->width() / 2) * ratio);
  // The list's own rows and frame reach down to the status bar (at 200% its frame's bottom
  // line is one device pixel of two, so the last device row is left out).
  for (int y = statusTop - 3; y < statusTop; ++y) {
    EXPECT_NE(screen.pixelColor(x, qRound(y * ratio)), background)
        << "window background at row " << y;
  }
}

}  // namespace xtest
