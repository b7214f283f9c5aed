// SPDX-License-Identifier: GPL-3.0-or-later
// The forms at 200% scale: with QT_SCALE_FACTOR=2, and on a 192-dpi screen (Xft.dpi, as a
// desktop announces it). The scale is fixed when a program starts, so each test runs itself
// again on the same server with the scale set, and checks there that the main window lays out
// at twice its size by the same formula, its texts fit and its pictures are drawn at the
// screen's pixel ratio.
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRadioButton>

#include "MainWindowOnX.h"
#include "fixtures/RunAgain.h"
#include "ui/dialogs/frmAbout.h"
#include "ui/dialogs/frmAttribute.h"
#include "ui/dialogs/frmDelMsgDlg.h"
#include "ui/frmMainFixture.h"

namespace xtest {
namespace {

constexpr const char* kChildMark = "QUILLMO_SCALE_TEST_CHILD";

// Runs this program's current test again with environment changes; true when it passed.
void RunAgainWith(const QProcessEnvironment& changes) {
  fixtures::RunThisTestAgain(changes, kChildMark);
}

bool IsTheScaledRun() { return fixtures::IsTheRunAgain(kChildMark); }

using ScaleOnX = frmmaintest::MainWindowFixture;

void ExpectTheMainWindowAtDoubleScale(ui::frmMain& window) {
  ASSERT_EQ(window.windowHandle()->devicePixelRatio(), 2.0) << "the program does not run at 200%";
  WaitForFrame(&window);
  // The server holds the window at twice Qt's size; Qt lays it out by the same formula.
  const QRect server = ServerGeometry(&window);
  EXPECT_EQ(server.size(), window.size() * 2);
  ExpectTheListMeetsTheStatusBar(window, "at 200%");
  EXPECT_EQ(window.ListView1->y(), 103);
  EXPECT_EQ(window.Command1->geometry(), QRect(18, 18, 86, 41));

  // Pictures drawn at the screen's pixels, not enlarged from half as many.
  for (ui::PictureButton* button : {window.Command1, window.Command3, window.Command6}) {
    SCOPED_TRACE(button->objectName().toStdString());
    EXPECT_EQ(button->Picture().devicePixelRatio(), 2.0);
    EXPECT_EQ(button->Picture().size(), button->PictureArea() * 2);
  }
  // Texts fit as at 100%.
  const QFontMetrics panel(window.Panel1->font());
  EXPECT_LE(panel.horizontalAdvance(QStringLiteral("17417 個のﾌｫﾙﾀﾞ")),
            window.Panel1->contentsRect().width() - panel.horizontalAdvance(QLatin1Char('x')) / 2);
  EXPECT_EQ(window.Panel1->width(), 100);

  // The dialogs' pictures too.
  ui::frmAbout about(&window);
  EXPECT_EQ(about.picIcon->size(), QSize(32, 32));
  EXPECT_EQ(about.picIcon->pixmap().devicePixelRatio(), 2.0);
  ui::frmDelMsgDlg question(&window);
  EXPECT_EQ(question.Image1->pixmap().deviceIndependentSize(), QSizeF(32, 32));
  EXPECT_EQ(question.Image1->pixmap().devicePixelRatio(), 2.0);

  // A dialog keeps its designed size, doubled on the server, its boxes in their frames.
  ui::frmAttribute dialog(&window);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  WaitForFrame(&dialog);
  EXPECT_EQ(ServerGeometry(&dialog).size(), dialog.size() * 2);
  EXPECT_TRUE(dialog.Frame1->contentsRect().contains(dialog.Option1->geometry()));
  EXPECT_TRUE(dialog.Frame2->contentsRect().contains(dialog.Check3->geometry()));
}

TEST_F(ScaleOnX, TheMainWindowLaysOutAtTwiceTheSizeWithQtScaleFactor2) {
  if (!IsTheScaledRun()) {
    QProcessEnvironment scale;
    scale.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    RunAgainWith(scale);
    return;
  }
  ExpectTheMainWindowAtDoubleScale(*window);
}

TEST_F(ScaleOnX, TheMainWindowLaysOutAtTwiceTheSizeOnA192DpiScreen) {
  if (!IsTheScaledRun()) {
    // The server is this test's own: the setting goes with it.
    xtest::Run(QStringLiteral("xprop"),
               {QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("RESOURCE_MANAGER"),
                QStringLiteral("8s"), QStringLiteral("-set"), QStringLiteral("RESOURCE_MANAGER"),
                QStringLiteral("Xft.dpi:\t192\n")});
    RunAgainWith(QProcessEnvironment());
    return;
  }
  ExpectTheMainWindowAtDoubleScale(*window);
}

}  // namespace
}  // namespace xtest
