// SPDX-License-Identifier: GPL-3.0-or-later
// The question about a read-only or system folder on the offscreen platform: its texts and
// look, its buttons, Enter, Tab, Escape and a close request, the beep of every showing, and
// the answers as the engine acts on them over a real tree.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "DialogEngineFixture.h"
#include "ui/dialogs/frmDelFolder.h"
#include "ui/dialogs/frmDelMsgDlg.h"
#include "ui/widgets/Twips.h"

namespace uitest {
namespace {

using ui::frmDelFolder;
using ui::TwipsRect;
using ui::TwipsToPixels;

class frmDelFolderTest : public DialogEngineFixture {
 protected:
  // A folder with the read-only ('r') and/or system ('s') attribute, listed and selected.
  void Protected(const std::string& rel, const std::string& flags) {
    Entry(rel, true);
    if (flags.find('s') != std::string::npos) tree.SetDosAttrib(rel, "0x4");
    if (flags.find('r') != std::string::npos) tree.Chmod(rel, 0555);
  }
  // Arms "yes" for the delete confirmation.
  static void ConfirmYes() {
    fixtures::AnswerNextModal(
        [](QWidget* dialog) { static_cast<ui::frmDelMsgDlg*>(dialog)->Command1->click(); });
  }
  // Arms an answer to the next question, recording its first line and the focus at showing.
  void Answer(std::function<void(frmDelFolder*)> how) {
    fixtures::AnswerNextModal([this, how](QWidget* dialog) {
      auto* question = qobject_cast<frmDelFolder*>(dialog);
      ASSERT_NE(question, nullptr) << "not the per-folder question";
      lines.push_back(question->Label1->text().toStdString());
      focusOnYesToAll.push_back(QApplication::focusWidget() == question->Command2);
      // Leave the focus elsewhere: the next showing must put it back.
      question->Command4->setFocus();
      how(question);
    });
  }
  // The name comes isolated (U+2068 ... U+2069): nothing in it can reorder the sentence.
  static std::string ReadOnlyLine(const std::string& name) {
    return "フォルダ '\u2068" + name + "\u2069' は 読み取り専用 フォルダです";
  }
  static std::string SystemLine(const std::string& name) {
    return "フォルダ '\u2068" + name + "\u2069' は システム フォルダです";
  }

  std::vector<std::string> lines;
  std::vector<bool> focusOnYesToAll;
};

TEST_F(frmDelFolderTest, SetFLPreparesTheTexts) {
  frmDelFolder dialog;
  dialog.SetFL(&view, 1, QStringLiteral("Temp"));
  EXPECT_EQ(dialog.att, 1);
  EXPECT_EQ(dialog.pal, &view);
  EXPECT_EQ(dialog.Str1, QStringLiteral("フォルダ 'Temp' は 読み取り専用 フォルダです"));
  EXPECT_EQ(dialog.Str2, QStringLiteral("このフォルダを削除してもよろしいですか？"));
  EXPECT_TRUE(dialog.Label1->text().isEmpty()) << "the labels are set when it is shown";

  dialog.SetFL(&view, 2, QStringLiteral("Temp"));
  EXPECT_EQ(dialog.att, 2);
  EXPECT_EQ(dialog.Str1, QStringLiteral("フォルダ 'Temp' は システム フォルダです"));
  // Any name, shown unchanged between the apostrophes.
  dialog.SetFL(&view, 1, QStringLiteral("it's a  フォルダ"));
  EXPECT_EQ(dialog.Str1,
            QStringLiteral("フォルダ 'it's a  フォルダ' は 読み取り専用 フォルダです"));
}

TEST_F(frmDelFolderTest, LooksAsDesigned) {
  frmDelFolder dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("選択フォルダの削除"));
  EXPECT_FALSE(dialog.windowFlags() &
               (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(dialog.windowType(), Qt::Dialog);
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  EXPECT_EQ(dialog.size(), QSize(TwipsToPixels(7215), TwipsToPixels(1650)));
  EXPECT_EQ(dialog.font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
  EXPECT_EQ(dialog.font().pointSizeF(), 9.75);

  EXPECT_EQ(dialog.Image1->geometry().topLeft(), TwipsRect(570, 300, 0, 0).topLeft());
  EXPECT_EQ(dialog.Image1->pixmap().deviceIndependentSize().toSize(), QSize(32, 32));
  EXPECT_EQ(dialog.Label1->x(), TwipsToPixels(1335));
  EXPECT_EQ(dialog.Label1->width(), TwipsToPixels(5460));
  EXPECT_EQ(dialog.Label2->x(), TwipsToPixels(1335));
  EXPECT_LT(dialog.Label1->geometry().bottom(), dialog.Label2->geometry().top());
  EXPECT_EQ(dialog.Label1->font().family(), QStringLiteral("ＭＳ ゴシック"));
  EXPECT_EQ(dialog.Label1->font().pointSizeF(), 9.0);
  EXPECT_EQ(dialog.Label2->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
  EXPECT_EQ(dialog.Label2->font().pointSizeF(), 9.0);

  const struct {
    QPushButton* button;
    const char* caption;
    int left;
    double points;
  } buttons[] = {{dialog.Command1, "はい(&Y)", 637, 9},
                 {dialog.Command2, "全てはい(&A)", 2152, 9},
                 {dialog.Command3, "いいえ(&N)", 3682, 9.75},
                 {dialog.Command4, "全ていいえ(&C)", 5197, 9.75}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.caption);
    EXPECT_EQ(b.button->text(), QString::fromUtf8(b.caption));
    EXPECT_EQ(b.button->geometry(), TwipsRect(b.left, 1185, 1380, 300));
    EXPECT_EQ(b.button->font().family(), QStringLiteral("MS UI Gothic"));
    EXPECT_EQ(b.button->font().pointSizeF(), b.points);
    EXPECT_EQ(b.button->isDefault(), b.button == dialog.Command1);
  }
}

// The focus starts on "全てはい(&A)" and Tab goes on to はい, いいえ, 全ていいえ; each showing
// beeps and shows the texts of the last SetFL.
TEST_F(frmDelFolderTest, FocusTabOrderTextsAndBeepOfEveryShowing) {
  frmDelFolder dialog;
  int beeps = 0;
  QObject::connect(&dialog, &frmDelFolder::Beeped, [&] { ++beeps; });
  std::vector<QWidget*> chain;
  QString line1, line2;
  fixtures::AnswerNextModal([&](QWidget*) {
    line1 = dialog.Label1->text();
    line2 = dialog.Label2->text();
    for (int i = 0; i < 5; ++i) {
      chain.push_back(QApplication::focusWidget());
      KeyToFocus(Qt::Key_Tab);
    }
    dialog.Command1->click();
  });
  dialog.SetFL(&view, 1, QStringLiteral("Temp"));
  dialog.exec();
  EXPECT_EQ(chain, (std::vector<QWidget*>{dialog.Command2, dialog.Command1, dialog.Command3,
                                          dialog.Command4, dialog.Command2}));
  EXPECT_EQ(line1, QStringLiteral("フォルダ 'Temp' は 読み取り専用 フォルダです"));
  EXPECT_EQ(line2, QStringLiteral("このフォルダを削除してもよろしいですか？"));
  EXPECT_EQ(beeps, 1);

  QWidget* focus = nullptr;
  fixtures::AnswerNextModal([&](QWidget*) {
    line1 = dialog.Label1->text();
    focus = QApplication::focusWidget();
    dialog.Command1->click();
  });
  dialog.SetFL(&view, 2, QStringLiteral("Other"));
  dialog.exec();
  EXPECT_EQ(line1, QStringLiteral("フォルダ 'Other' は システム フォルダです"));
  EXPECT_EQ(focus, dialog.Command2);
  EXPECT_EQ(beeps, 2);
}

// Each way of answering the first of two questions of one kind, for both kinds: the second is
// answered "はい(&Y)" whenever it is asked. Visited from the last entry: Q2 first.
struct AnswerCase {
  const char* name;
  char kind;  // 'r' read-only, 's' system
  std::function<void(frmDelFolder*)> answer;
  int questions;
  bool q2Kept;
  bool q1Kept;
};
void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class frmDelFolderAnswers : public frmDelFolderTest,
                            public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(frmDelFolderAnswers, ActOnThisFolderAndLaterOnesOfTheKind) {
  const AnswerCase& c = GetParam();
  Protected("Q1", std::string(1, c.kind));
  Protected("Q2", std::string(1, c.kind));
  ConfirmYes();
  Answer(c.answer);
  if (c.questions == 2) Answer([](frmDelFolder* q) { q->Command1->click(); });

  view.DeleteFolder();

  auto line = c.kind == 'r' ? ReadOnlyLine : SystemLine;
  std::vector<std::string> expected = {line("Q2")};
  if (c.questions == 2) expected.push_back(line("Q1"));
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(OnDisk("Q2"), c.q2Kept);
  EXPECT_EQ(OnDisk("Q1"), c.q1Kept);
  EXPECT_EQ(list.Count(), (c.q1Kept ? 1 : 0) + (c.q2Kept ? 1 : 0));
  EXPECT_EQ(focusOnYesToAll, std::vector<bool>(lines.size(), true));
  EXPECT_EQ(applied, 1);
}

const auto kClickYes = [](frmDelFolder* q) { q->Command1->click(); };
const auto kClickYesToAll = [](frmDelFolder* q) { q->Command2->click(); };
const auto kClickNo = [](frmDelFolder* q) { q->Command3->click(); };
const auto kClickNoToAll = [](frmDelFolder* q) { q->Command4->click(); };
// The focus is on "全てはい(&A)" again when the answer runs (Answer moved it away only
// after recording it, so put it back as the user would find it).
const auto kEnterAtShow = [](frmDelFolder* q) {
  q->Command2->setFocus();
  QTest::keyClick(q->Command2, Qt::Key_Return);
};
const auto kEscape = [](frmDelFolder*) {
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
};
const auto kCloseRequest = [](frmDelFolder* q) {
  QCloseEvent request;
  QApplication::sendEvent(q, &request);
};

INSTANTIATE_TEST_SUITE_P(
    frmDelFolder, frmDelFolderAnswers,
    ::testing::Values(AnswerCase{"YesReadOnly", 'r', kClickYes, 2, false, false},
                      AnswerCase{"YesToAllReadOnly", 'r', kClickYesToAll, 1, false, false},
                      AnswerCase{"EnterPressesYesToAll", 'r', kEnterAtShow, 1, false, false},
                      AnswerCase{"NoReadOnly", 'r', kClickNo, 2, true, false},
                      AnswerCase{"NoToAllReadOnly", 'r', kClickNoToAll, 1, true, true},
                      AnswerCase{"EscapeReadOnly", 'r', kEscape, 1, true, true},
                      AnswerCase{"CloseRequestReadOnly", 'r', kCloseRequest, 1, true, true},
                      AnswerCase{"YesSystem", 's', kClickYes, 2, false, false},
                      AnswerCase{"YesToAllSystem", 's', kClickYesToAll, 1, false, false},
                      AnswerCase{"NoSystem", 's', kClickNo, 2, true, false},
                      AnswerCase{"NoToAllSystem", 's', kClickNoToAll, 1, true, true},
                      AnswerCase{"EscapeSystem", 's', kEscape, 1, true, true}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// "全てはい(&A)" and "全ていいえ(&C)" answer for the kind asked about only.
TEST_F(frmDelFolderTest, AnswersForAllStayWithTheirKind) {
  Protected("S1", "s");
  Protected("R2", "r");
  Protected("S3", "s");
  Protected("R4", "r");
  ConfirmYes();
  Answer(kClickYesToAll);  // R4, read-only: yes to all
  Answer(kClickNoToAll);   // S3, system: no to all
  // R2 goes without a question, S1 stays without one.

  view.DeleteFolder();

  EXPECT_EQ(lines, (std::vector<std::string>{ReadOnlyLine("R4"), SystemLine("S3")}));
  EXPECT_FALSE(OnDisk("R4"));
  EXPECT_TRUE(OnDisk("S3"));
  EXPECT_FALSE(OnDisk("R2"));
  EXPECT_TRUE(OnDisk("S1"));
}

// One instance serves every question of every deletion.
TEST_F(frmDelFolderTest, OneInstanceIsReused) {
  Protected("R", "r");
  ConfirmYes();
  Answer(kClickNo);
  view.DeleteFolder();
  frmDelFolder* first = prompts.DelFolderDialog();
  ASSERT_NE(first, nullptr);
  ConfirmYes();
  Answer(kClickYes);
  view.DeleteFolder();
  EXPECT_EQ(prompts.DelFolderDialog(), first);
  EXPECT_FALSE(OnDisk("R"));
  EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
}  // namespace uitest
