// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on an X server with a window manager, which frames it after it is shown:
// where the list ends, what the status bar and the size column show, and the Tab order, read
// from the server and from the pixels it holds.
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QWindow>

#include "MainWindowOnX.h"
#include "XServer.h"
#include "ui/frmMainFixture.h"
#include "ui/widgets/Twips.h"

namespace xtest {
namespace {

using MainWindowOnX = frmmaintest::MainWindowFixture;

TEST_F(MainWindowOnX, TheListMeetsTheStatusBarAtFirstShowAndAfterResizes) {
  WaitForFrame(window.get());
  ExpectTheListMeetsTheStatusBar(*window, "first show");
  for (const QSize size : {QSize(640, 480), QSize(900, 640), QSize(420, 700)}) {
    RequestSize(window.get(), size);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == size; }, 5000))
        << "the window manager did not resize the window to " << size.width() << "x"
        << size.height();
    QTest::qWait(150);
    ExpectTheListMeetsTheStatusBar(
        *window, "at " + std::to_string(size.width()) + "x" + std::to_string(size.height()));
  }
}

TEST_F(MainWindowOnX, AFiveDigitCountAndATenDigitSizeShowWhole) {
  WaitForFrame(window.get());
  engine::ListView& items = window->ListItems();
  for (int i = 0; i < 17417; ++i) items.Add("/k/" + std::to_string(i), std::to_string(i));
  items.SetSubItem(1, 1, "5,125,837,789");
  window->flv->ApplyListView();  // as after a removal: panel 1 shows the list's count
  QTest::qWait(100);

  // Panel 1 at its designed 1500 twips, its text inside its frame and indent.
  const QString count = QStringLiteral("17417 個のﾌｫﾙﾀﾞ");
  ASSERT_EQ(window->Panel1->text(), count);
  EXPECT_EQ(window->Panel1->width(), ui::TwipsToPixels(1500));
  const QFontMetrics panelMetrics(window->Panel1->font());
  const int indent = panelMetrics.horizontalAdvance(QLatin1Char('x')) / 2;
  EXPECT_LE(panelMetrics.horizontalAdvance(count), window->Panel1->contentsRect().width() - indent);

  // The size column at its designed 1440 twips; the style elides a text wider than the cell
  // less its margins.
  QHeaderView* header = window->ListView1->header();
  EXPECT_EQ(header->sectionSize(1), ui::TwipsToPixels(1440));
  const int margin = window->ListView1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr,
                                                             window->ListView1) +
                     1;
  const QFontMetrics listMetrics(window->ListView1->font());
  const QString size = QStringLiteral("5,125,837,789");
  EXPECT_LE(listMetrics.horizontalAdvance(size), header->sectionSize(1) - 2 * margin);
  EXPECT_EQ(listMetrics.elidedText(size, Qt::ElideRight, header->sectionSize(1) - 2 * margin),
            size);
}

TEST_F(MainWindowOnX, TabFromCommand3FocusesTheSelectedOption) {
  WaitForFrame(window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  ASSERT_TRUE(WaitUntilActive(window.get())) << "the window manager did not activate the window";
  auto focusIs = [](QWidget* widget) {
    return QTest::qWaitFor([widget] { return QApplication::focusWidget() == widget; }, 3000);
  };
  for (int selected : {2, 1}) {
    window->Option1[selected]->setChecked(true);
    window->Command3->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(focusIs(window->Command3));
    PressKeys(QStringLiteral("Tab"));
    EXPECT_TRUE(focusIs(window->Option1[selected])) << "Tab from Command3, mode " << selected;
    PressKeys(QStringLiteral("Tab"));
    EXPECT_TRUE(focusIs(window->ListView1)) << "Tab out of the group, mode " << selected;
    PressKeys(QStringLiteral("shift+Tab"));
    EXPECT_TRUE(focusIs(window->Option1[selected]))
        << "Shift+Tab into the group, mode " << selected;
    PressKeys(QStringLiteral("shift+Tab"));
    EXPECT_TRUE(focusIs(window->Command3)) << "Shift+Tab out of the group, mode " << selected;
  }
}

}  // namespace
}  // namespace xtest
