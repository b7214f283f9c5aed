// SPDX-License-Identifier: GPL-3.0-or-later
// The main window at start-up, its layout on resizing and the end of the program.
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QProgressBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "frmMainFixture.h"
#include "settings/SettingsTestSupport.h"
#include "ui/dialogs/frmOptions.h"

namespace frmmaintest {
namespace {

using frmMainStartup = MainWindowFixture;
using frmMainLayout = MainWindowFixture;

QByteArray ReadAll(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(frmMainStartup, StartsIdleWithCountZeroWholeSubtreeModeAndTheDefaultSettingsFile) {
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillmo"));
  EXPECT_EQ(Panel1(), QStringLiteral("0 個のﾌｫﾙﾀﾞ"));
  EXPECT_EQ(Panel2(), QString());
  EXPECT_TRUE(Idle());
  EXPECT_TRUE(window->Command1->isDefault());
  EXPECT_FALSE(window->Option1[0]->isChecked());
  EXPECT_FALSE(window->Option1[1]->isChecked());
  EXPECT_TRUE(window->Option1[2]->isChecked());
  EXPECT_FALSE(window->ProgressBar1->isVisible());
  EXPECT_EQ(window->FolderCount, 0.0);
  EXPECT_EQ(window->ListItems().Count(), 0);
  ASSERT_NE(window->OptionsForm, nullptr);
  EXPECT_FALSE(window->OptionsForm->isVisible());

  // The first run writes the key table's first-run values.
  EXPECT_EQ(ReadAll(settingsFile), QByteArray::fromStdString(settings_test::kDefaultFile));

  // The commands, menus and dialogs find the controls by their designed names.
  for (const char* name : {"Command1", "Command2", "Command3", "Command4", "Command5", "Command6",
                           "Frame1", "Frame2", "Option1_0", "Option1_1", "Option1_2", "ListView1",
                           "StatusBar1", "ProgressBar1", "Line1"}) {
    EXPECT_NE(window->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
  }
  // Every button shows a picture.
  for (ui::PictureButton* button : {window->Command1, window->Command2, window->Command3,
                                    window->Command4, window->Command5, window->Command6}) {
    EXPECT_FALSE(button->Picture().isNull()) << button->objectName().toStdString();
    EXPECT_TRUE(button->text().isEmpty());
  }
}

TEST_F(frmMainStartup, LoadsAnExistingSettingsFileIntoTheMapTheAddsRead) {
  window.reset();
  QFile file(QString::fromStdString(settingsFile));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(settings_test::FileWith(
                 {{engine::SettingKeys::kFlrSystem, 0}, {engine::SettingKeys::kNoName, "skip"}})
                 .c_str());
  file.close();
  window = std::make_unique<ui::frmMain>(QString::fromStdString(settingsFile));
  window->show();

  tree.Dir("top/keep");
  tree.Dir("top/skipped");
  PickAndAdd(tree.Path("top"));
  EXPECT_EQ(Keys(), (std::vector<std::string>{tree.Path("top"), tree.Path("top/keep")}));
}

// Closing ends the program's event loop at once; nothing is written.
TEST_F(frmMainStartup, ClosingTheWindowEndsTheEventLoopAndSavesNothing) {
  const QByteArray before = ReadAll(settingsFile);
  QFile::remove(QString::fromStdString(settingsFile));

  // The program's own event loop, as main() runs it. The window's own close handling must end
  // it: the toolkit's quit on closing the last window stays off, since the quit it posts would
  // end the event loops of the tests that follow in this process. Left through
  // QCoreApplication::exec (not a nested QEventLoop), the application can still run modal
  // dialogs afterwards.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  guard.start(5000);
  QTimer::singleShot(0, window.get(), [this] { window->close(); });
  EXPECT_EQ(QCoreApplication::exec(), 0) << "closing the window did not end the event loop";
  guard.stop();
  QGuiApplication::setQuitOnLastWindowClosed(true);
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(settingsFile))) << "something was saved";
  EXPECT_FALSE(before.isEmpty());
}

// The window's size and place and the columns the user sized are kept after the option
// records when the program ends, and the next start shows them again; a run that changed
// nothing writes nothing.
TEST_F(frmMainStartup, TheWindowAsTheUserLeftItComesBackNextTime) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  const QByteArray firstRun = ReadAll(settingsFile);
  window->resize(700, 520);
  QHeaderView* header = window->ListView1->header();
  header->resizeSection(0, 200);  // as the user's drag does
  const int sizeColumn = header->sectionSize(1);
  window->close();
  const QByteArray kept = ReadAll(settingsFile);
  EXPECT_TRUE(kept.startsWith(firstRun)) << "the option records stay as they were";
  const QByteArray added = kept.mid(firstRun.size());
  EXPECT_TRUE(added.startsWith("\"window_rect\",\"")) << added.toStdString();
  EXPECT_TRUE(added.endsWith(",700,520\"\r\n\"column_width\",\"200,0,0\"\r\n"))
      << added.toStdString();

  window = std::make_unique<ui::frmMain>(QString::fromStdString(settingsFile));
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  EXPECT_EQ(window->size(), QSize(700, 520));
  header = window->ListView1->header();
  EXPECT_EQ(header->sectionSize(0), 200);
  EXPECT_TRUE(window->ListView1->SizedByUser(0));
  EXPECT_EQ(header->sectionSize(1), sizeColumn);
  EXPECT_FALSE(window->ListView1->SizedByUser(1));
  window->close();
  EXPECT_EQ(ReadAll(settingsFile), kept) << "nothing changed, nothing written";
}

// The add modes are one stop of the Tab order, entered on the selected mode, as on Windows.
TEST_F(frmMainStartup, TabEntersTheModeGroupOnItsSelectedOptionAndLeavesItInOneStep) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  for (int selected : {2, 0}) {
    window->Option1[selected]->setChecked(true);
    window->Command3->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(window->Command3, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window->Option1[selected]) << selected;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window->ListView1) << selected;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), window->Option1[selected]) << selected;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), window->Command3) << selected;
  }
  // The arrow keys still move within the group, selecting as they go.
  window->Option1[0]->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(window->Option1[0], Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), window->Option1[1]);
  EXPECT_TRUE(window->Option1[1]->isChecked());
}

struct LayoutCase {
  int width;
  int height;
};

// Resizes the window and waits until the layout has run for the new size.
void ResizeTo(ui::frmMain& window, int width, int height) {
  window.resize(width, height);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.size() == QSize(width, height); }));
  QTest::qWait(20);
}

// In twips over the outer size W x H (frame included), the status bar's height S (20 px, 300
// twips) and the height F of what lies above the client area and around it (the menu bar, and
// a window manager's frame, which the offscreen platform does not draw): list height
// H - S - 1545 - F, so the list ends where the status bar begins; list width W less the
// frame's width; band 525 above the list; progress bar top H - 265 - F and width W - 1680 less
// the frame's width. Converted to pixels at 15 twips each.
class frmMainLayoutSizes : public MainWindowFixture,
                           public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(frmMainLayoutSizes, FollowsTheWindowsOuterSize) {
  const LayoutCase size = GetParam();
  ResizeTo(*window, size.width, size.height);
  ASSERT_EQ(window->StatusBar1->height(), 20);
  const int W = window->frameGeometry().width();
  const int H = window->frameGeometry().height();
  const int clientTop = window->centralWidget()->y();
  ASSERT_GT(clientTop, 0) << "no menu bar above the client area";
  const int F = H - window->height() + clientTop;
  const int frameWidth = W - window->width();

  const int listHeight = H - 20 - 103 - F;
  EXPECT_EQ(window->ListView1->geometry(), QRect(0, 103, W - frameWidth, listHeight));
  EXPECT_EQ(clientTop + window->ListView1->geometry().bottom() + 1, window->StatusBar1->y())
      << "the list does not meet the status bar";
  EXPECT_EQ(window->Frame2->geometry(), QRect(0, 68, W - frameWidth, 35));
  EXPECT_EQ(window->Line1->geometry(), QRect(0, 0, W, 1));
  EXPECT_EQ(window->ProgressBar1->geometry(), QRect(104, H - F - 18, W - frameWidth - 112, 15));
}

INSTANTIATE_TEST_SUITE_P(Sizes, frmMainLayoutSizes,
                         ::testing::Values(LayoutCase{700, 600}, LayoutCase{509, 452},
                                           LayoutCase{1000, 380}));

// Too small for the list: it keeps its last height while its width and the band follow; the
// progress bar keeps its width once W - 1680 twips (less the frame) is 1 or less.
TEST_F(frmMainLayout, TinyWindowKeepsTheListsLastHeightWhileTheBandFollows) {
  ResizeTo(*window, 600, 500);
  const int lastHeight = window->ListView1->height();
  const int lastBarWidth = window->ProgressBar1->width();
  const int clientTop = window->centralWidget()->y();

  // The client area below the menu bar is the list's top (103 px) and the status bar (20 px)
  // high: H - S - 1545 - F is 0 twips, not above 1. W - 1680 twips is 0.
  ResizeTo(*window, 112, clientTop + 123);
  EXPECT_EQ(window->ListView1->height(), lastHeight);
  EXPECT_EQ(window->ListView1->width(), 112);
  EXPECT_EQ(window->Frame2->geometry(), QRect(0, 68, 112, 35));
  EXPECT_EQ(window->ProgressBar1->width(), lastBarWidth);
  EXPECT_EQ(window->ProgressBar1->y(), 123 - 18);

  // One pixel more each way: 15 twips is above 1, and the list and the progress bar take it.
  ResizeTo(*window, 113, clientTop + 124);
  EXPECT_EQ(window->ListView1->height(), 1);
  EXPECT_EQ(window->ProgressBar1->width(), 1);
}

}  // namespace
}  // namespace frmmaintest
