// SPDX-License-Identifier: GPL-3.0-or-later
// The delete confirmation on the offscreen platform: its look, the count line, what Enter,
// Tab, Escape and a close request do, the beep of every showing, and the answer the engine
// acts on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "DialogEngineFixture.h"
#include "fixtures/NoPermissionOverride.h"
#include "fixtures/RunAgain.h"
#include "ui/dialogs/frmDelMsgDlg.h"
#include "ui/widgets/QtText.h"
#include "ui/widgets/Twips.h"

namespace uitest {
namespace {

using ui::frmDelMsgDlg;
using ui::TwipsRect;
using ui::TwipsToPixels;

class frmDelMsgDlgTest : public DialogEngineFixture {};

TEST_F(frmDelMsgDlgTest, LooksAsDesigned) {
  frmDelMsgDlg dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("選択フォルダの削除"));
  const Qt::WindowFlags flags = dialog.windowFlags();
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
  EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(dialog.windowType(), Qt::Dialog);  // owned by its window: no taskbar button
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  EXPECT_EQ(dialog.size(), QSize(TwipsToPixels(6105), TwipsToPixels(1605)));

  EXPECT_EQ(dialog.Image1->geometry().topLeft(), TwipsRect(236, 225, 0, 0).topLeft());
  EXPECT_EQ(dialog.Image1->pixmap().deviceIndependentSize().toSize(), QSize(32, 32));
  EXPECT_EQ(dialog.Label1->text(),
            QStringLiteral("フォルダに含まれるすべてのファイルとフォルダも"));
  EXPECT_EQ(dialog.Label2->text(),
            QStringLiteral("同時にハードディスク内から消去されてしまいます"));
  EXPECT_EQ(dialog.Label1->font().family(), QStringLiteral("ＭＳ ゴシック"));
  EXPECT_EQ(dialog.Label1->font().pointSizeF(), 9.0);
  // Labels size themselves to their text from their designed corner.
  EXPECT_EQ(dialog.Label1->pos(), TwipsRect(1365, 225, 0, 0).topLeft());
  EXPECT_EQ(dialog.Label2->pos(), TwipsRect(1365, 465, 0, 0).topLeft());
  EXPECT_EQ(dialog.Label3->pos(), TwipsRect(1365, 720, 0, 0).topLeft());
  EXPECT_EQ(dialog.Label1->size(), dialog.Label1->sizeHint());
  EXPECT_FALSE(dialog.Label1->autoFillBackground());

  EXPECT_EQ(dialog.Command1->text(), QStringLiteral("はい(&Y)"));
  EXPECT_EQ(dialog.Command2->text(), QStringLiteral("いいえ(&N)"));
  EXPECT_EQ(dialog.Command1->geometry(), TwipsRect(1605, 1170, 1380, 300));
  EXPECT_EQ(dialog.Command2->geometry(), TwipsRect(3120, 1170, 1380, 300));
  EXPECT_EQ(dialog.Command1->font().family(), QStringLiteral("MS UI Gothic"));
  EXPECT_EQ(dialog.Command2->font().pointSizeF(), 9.0);
  EXPECT_TRUE(dialog.Command2->isDefault());
  EXPECT_FALSE(dialog.Command1->isDefault());

  EXPECT_EQ(frmDelMsgDlg::CountQuestion(3),
            QStringLiteral("選択されている 3個 のフォルダを削除しますか？"));
  EXPECT_EQ(frmDelMsgDlg::CountQuestion(1234),
            QStringLiteral("選択されている 1234個 のフォルダを削除しますか？"));
}

// Every line fits inside the dialog, for both wordings and counts of up to six digits, at
// 100 % and at 200 %: the scale is fixed when a program starts, so the test runs itself again
// with QT_SCALE_FACTOR=2. The designed case keeps the designed size.
TEST_F(frmDelMsgDlgTest, EveryLineFitsAtAnyCountForBothWordingsAt100And200Percent) {
  constexpr const char* kScaledRun = "QUILLMO_DELMSG_SCALED_RUN";
  const bool scaled = fixtures::IsTheRunAgain(kScaledRun);
  for (frmDelMsgDlg::Purpose purpose :
       {frmDelMsgDlg::Purpose::Delete, frmDelMsgDlg::Purpose::Trash}) {
    for (double count : {13.0, 100000.0, 999999.0}) {
      SCOPED_TRACE((purpose == frmDelMsgDlg::Purpose::Trash ? "trash, " : "delete, ") +
                   std::to_string(static_cast<int>(count)) + (scaled ? ", 200%" : ", 100%"));
      frmDelMsgDlg dialog(nullptr, purpose);
      dialog.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      if (scaled) {
        ASSERT_EQ(dialog.windowHandle()->devicePixelRatio(), 2.0);
      }
      dialog.ShowCount(count);
      for (QLabel* line : {dialog.Label1, dialog.Label2, dialog.Label3}) {
        SCOPED_TRACE(line->objectName().toStdString());
        const qreal advance = QFontMetricsF(line->font(), line).horizontalAdvance(line->text());
        EXPECT_LE(advance, line->contentsRect().width());
        EXPECT_LE(line->x() + advance, dialog.width() - TwipsToPixels(120))
            << "the line ends at " << line->x() + advance << " in a dialog " << dialog.width()
            << " wide";
      }
      EXPECT_EQ(dialog.height(), TwipsToPixels(1605));
      EXPECT_TRUE(dialog.rect().contains(dialog.Command1->geometry()));
      EXPECT_TRUE(dialog.rect().contains(dialog.Command2->geometry()));
      EXPECT_EQ(dialog.Command1->y(), TwipsToPixels(1170));
    }
  }
  frmDelMsgDlg designed;
  designed.ShowCount(3);
  EXPECT_EQ(designed.size(), QSize(TwipsToPixels(6105), TwipsToPixels(1605)));
  EXPECT_EQ(designed.Command2->geometry(), TwipsRect(3120, 1170, 1380, 300));
  if (scaled) return;

  QProcessEnvironment scale;
  scale.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
  fixtures::RunThisTestAgain(scale, kScaledRun);
}

// The count is taken when the dialog is shown, from the engine in wflv.
TEST_F(frmDelMsgDlgTest, CountsTheSelectionWhenShown) {
  Entry("A", true);
  Entry("B", false);
  Entry("C", true);
  Entry("D", true);
  std::vector<QString> shown;
  auto readAndKeep = [&](QWidget* dialog) {
    shown.push_back(static_cast<frmDelMsgDlg*>(dialog)->Label3->text());
    fixtures::PressButton(dialog, QStringLiteral("いいえ(&N)"));
  };
  fixtures::AnswerNextModal(readAndKeep);
  view.DeleteFolder();
  list.SetAllSelected(false);
  fixtures::AnswerNextModal(readAndKeep);
  view.DeleteFolder();

  EXPECT_EQ(shown, (std::vector<QString>{
                       QStringLiteral("選択されている 3個 のフォルダを削除しますか？"),
                       QStringLiteral("選択されている 0個 のフォルダを削除しますか？")}));
  EXPECT_TRUE(OnDisk("A") && OnDisk("C") && OnDisk("D"));
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(applied, 0);
}

struct KeyCase {
  const char* name;
  std::vector<Qt::Key> keys;  // sent to the focused widget, in order
  bool deleted;
};
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class frmDelMsgDlgKeys : public frmDelMsgDlgTest, public ::testing::WithParamInterface<KeyCase> {};

// Through the engine: "no" has the focus and is the default, Tab moves to "yes".
TEST_P(frmDelMsgDlgKeys, DecideWhetherTheFoldersGo) {
  Entry("A", true);
  tree.File("A/file.txt", 3);
  QWidget* focusAtShow = nullptr;
  QWidget* noButton = nullptr;
  fixtures::AnswerNextModal([&](QWidget* dialog) {
    focusAtShow = QApplication::focusWidget();
    noButton = static_cast<frmDelMsgDlg*>(dialog)->Command2;
    for (Qt::Key key : GetParam().keys) KeyToFocus(key);
  });
  view.DeleteFolder();
  EXPECT_EQ(focusAtShow, noButton);
  EXPECT_EQ(!OnDisk("A"), GetParam().deleted);
  EXPECT_EQ(list.Count(), GetParam().deleted ? 0 : 1);
  EXPECT_EQ(applied, GetParam().deleted ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    frmDelMsgDlg, frmDelMsgDlgKeys,
    ::testing::Values(KeyCase{"Return", {Qt::Key_Return}, false},
                      KeyCase{"Enter", {Qt::Key_Enter}, false},
                      KeyCase{"Space", {Qt::Key_Space}, false},
                      KeyCase{"TabReturn", {Qt::Key_Tab, Qt::Key_Return}, true},
                      KeyCase{"TabTabReturn", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, false}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Escape does nothing; a close request closes without writing, which the engine counts as no.
TEST_F(frmDelMsgDlgTest, EscapeStaysOpenAndCloseRequestWritesNothing) {
  Entry("A", true);
  frmDelMsgDlg dialog;
  dialog.wflv = &view;
  view.YesNoFlg = 0;
  bool openAfterEscape = false;
  fixtures::AnswerNextModal([&](QWidget* shown) {
    KeyToFocus(Qt::Key_Escape);
    QTest::keyClick(shown, Qt::Key_Escape);
    openAfterEscape = shown->isVisible();
    QCloseEvent request;
    QApplication::sendEvent(shown, &request);
  });
  dialog.exec();
  EXPECT_TRUE(openAfterEscape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(view.YesNoFlg, 0);

  // Through the engine, the close request keeps the folders.
  fixtures::AnswerNextModal([](QWidget* shown) { shown->close(); });
  view.DeleteFolder();
  EXPECT_TRUE(OnDisk("A"));
  EXPECT_EQ(view.YesNoFlg, 2);
  EXPECT_EQ(applied, 0);
}

TEST_F(frmDelMsgDlgTest, ButtonsWriteTheAnswerAndEveryShowingBeeps) {
  frmDelMsgDlg dialog;
  dialog.wflv = &view;
  int beeps = 0;
  QObject::connect(&dialog, &frmDelMsgDlg::Beeped, [&] { ++beeps; });

  view.YesNoFlg = 0;
  fixtures::AnswerNextModal(
      [](QWidget* shown) { static_cast<frmDelMsgDlg*>(shown)->Command1->click(); });
  dialog.exec();
  EXPECT_EQ(view.YesNoFlg, 1);
  EXPECT_EQ(beeps, 1);

  fixtures::AnswerNextModal(
      [](QWidget* shown) { static_cast<frmDelMsgDlg*>(shown)->Command2->click(); });
  dialog.exec();
  EXPECT_EQ(view.YesNoFlg, 2);
  EXPECT_EQ(beeps, 2);
}

// What cannot be deleted is told once, after the walk, naming the folder and the reason; the
// rest is deleted and the list follows the disk.
TEST_F(frmDelMsgDlgTest, FolderThatCannotBeDeletedIsToldInOneMessage) {
  Entry("locked/X", true);
  Entry("Y", true);
  tree.Chmod("locked", 0555);
  fixtures::AnswerNextModal(
      [](QWidget* dialog) { static_cast<frmDelMsgDlg*>(dialog)->Command1->click(); });
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int listedWhileShown = -1;
  fixtures::AnswerNextModal([&](QWidget* box) {
    title = box->windowTitle();
    text = fixtures::MessageBoxText(box);
    icon = static_cast<QMessageBox*>(box)->icon();
    listedWhileShown = list.Count();
    fixtures::PressButton(box, QMessageBox::Ok);
  });
  {
    fixtures::NoPermissionOverride asUser;
    fixtures::ExpectPermissionsEnforced();
    view.DeleteFolder();
  }
  EXPECT_FALSE(OnDisk("Y"));
  EXPECT_TRUE(OnDisk("locked/X"));
  EXPECT_EQ(title, QStringLiteral("Quillmo"));
  EXPECT_EQ(icon, QMessageBox::Warning);
  EXPECT_TRUE(text.startsWith(QStringLiteral("次のフォルダは削除できませんでした。")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(ui::ToQt(tree.Path("locked/X")))) << text.toStdString();
  EXPECT_FALSE(text.contains(ui::ToQt(tree.Path("Y")))) << text.toStdString();
  // The list had already followed the disk when the message came.
  EXPECT_EQ(listedWhileShown, 1);
  EXPECT_EQ(applied, 1);
}

}  // namespace
}  // namespace uitest
