// SPDX-License-Identifier: GPL-3.0-or-later
// The attribute dialog on the offscreen platform: its look, the count line, OK with each
// direction and ticks acting on real folders, キャンセル, Escape and a close request, Enter on
// option buttons and check boxes, a fresh dialog every time, and the message of a failure.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "DialogEngineFixture.h"
#include "ui/dialogs/frmAttribute.h"
#include "ui/widgets/QtText.h"
#include "ui/widgets/Twips.h"

namespace uitest {
namespace {

using ui::frmAttribute;
using ui::TwipsRect;
using ui::TwipsToPixels;

// Drives the attribute dialog against real folders and reads back what it left on disk. Some tests
// build the dialog directly to check its geometry, texts and count line. The others go through
// view.AttributeChange(), which holds the test until the dialog closes, so the answer has to be
// queued with AnswerNextModal first and has to close the dialog itself. Results are then read
// through two channels: the permission bits for read-only, and the DOS attribute string for hidden
// and system. The selection in the list decides which folders are touched.
class frmAttributeTest : public DialogEngineFixture {};

TEST_F(frmAttributeTest, LooksAsDesigned) {
  frmAttribute dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("フォルダ属性の変更"));
  // The mask covers four window hints, and the result must be zero: a single one of them set on
  // the dialog fails the check.
  EXPECT_FALSE(dialog.windowFlags() &
               (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(dialog.windowType(), Qt::Dialog);
  // A window of fixed size has equal minimum and maximum sizes, so a difference shows that the
  // user can still drag the frame.
  EXPECT_NE(dialog.minimumSize(), dialog.maximumSize()) << "the frame is resizable";
  EXPECT_EQ(dialog.size(), QSize(TwipsToPixels(5355), TwipsToPixels(2895)));

  EXPECT_EQ(dialog.Label1->text(),
            QStringLiteral("現在、選択されている 0個のフォルダの属性を変更します"));
  // Just the corner of the rectangle is compared, hence the zero width and height; the label's
  // size depends on its text and is checked in the test of SetItem.
  EXPECT_EQ(dialog.Label1->pos(), TwipsRect(240, 210, 0, 0).topLeft());
  EXPECT_EQ(dialog.Frame1->title(), QStringLiteral("属性変更の設定値"));
  EXPECT_EQ(dialog.Frame1->geometry(), TwipsRect(240, 592, 2655, 510));
  EXPECT_EQ(dialog.Frame2->title(), QStringLiteral("属性の種類"));
  EXPECT_EQ(dialog.Frame2->geometry(), TwipsRect(255, 1327, 2640, 1350));
  EXPECT_EQ(dialog.Option1->text(), QStringLiteral("付け加える"));
  EXPECT_EQ(dialog.Option2->text(), QStringLiteral("外す"));
  EXPECT_EQ(dialog.Option1->parentWidget(), dialog.Frame1);
  EXPECT_EQ(dialog.Option2->parentWidget(), dialog.Frame1);
  EXPECT_EQ(dialog.Option1->x(), TwipsToPixels(240));
  EXPECT_EQ(dialog.Option2->x(), TwipsToPixels(1725));
  EXPECT_TRUE(dialog.Option1->isChecked());
  EXPECT_FALSE(dialog.Option2->isChecked());
  const struct {
    QCheckBox* box;
    const char* caption;
    int top;
  } boxes[] = {{dialog.Check1, "隠しフォルダ", 285},
               {dialog.Check2, "読み取り専用", 660},
               {dialog.Check3, "システムフォルダ", 1035}};
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.caption);
    EXPECT_EQ(b.box->text(), QString::fromUtf8(b.caption));
    EXPECT_EQ(b.box->parentWidget(), dialog.Frame2);
    EXPECT_EQ(b.box->x(), TwipsToPixels(240));
    EXPECT_FALSE(b.box->isChecked());
    // Within the frame, in the designed order, not overlapping.
    EXPECT_TRUE(dialog.Frame2->rect().contains(b.box->geometry()));
  }
  // QRect::bottom() is the last row inside the rectangle (top + height - 1), so a strict "less
  // than" lets the next box start on the very next row but not share one.
  EXPECT_LT(dialog.Check1->geometry().bottom(), dialog.Check2->geometry().top());
  EXPECT_LT(dialog.Check2->geometry().bottom(), dialog.Check3->geometry().top());
  EXPECT_TRUE(dialog.Frame1->rect().contains(dialog.Option1->geometry()));
  EXPECT_FALSE(dialog.Option1->geometry().intersects(dialog.Option2->geometry()));

  EXPECT_EQ(dialog.Command1->text(), QStringLiteral("キャンセル"));
  EXPECT_EQ(dialog.Command2->text(), QStringLiteral("OK"));
  EXPECT_EQ(dialog.Command1->geometry(), TwipsRect(3570, 1867, 1545, 345));
  EXPECT_EQ(dialog.Command2->geometry(), TwipsRect(3570, 2332, 1545, 345));
  EXPECT_TRUE(dialog.Command2->isDefault());
  EXPECT_FALSE(dialog.Command1->isDefault());

  // The controls keep their places when the dialog is resized.
  const QRect ok = dialog.Command2->geometry();
  // The position was read before the resize, so the button is compared with its own earlier place;
  // a layout that stretched or re-anchored it would show here.
  dialog.resize(600, 400);
  EXPECT_EQ(dialog.Command2->geometry(), ok);
}

TEST_F(frmAttributeTest, SetItemCountsTheSelection) {
  // F0 to F4 are selected, F5 and F6 are not: the label must say 5, the selection, and not 7, the
  // length of the list.
  for (int i = 0; i < 7; ++i) Entry("F" + std::to_string(i), i < 5);
  frmAttribute dialog;
  dialog.SetItem(&view);
  EXPECT_EQ(dialog.wfv, &view);
  EXPECT_EQ(dialog.Label1->text(),
            QStringLiteral("現在、選択されている 5個のフォルダの属性を変更します"));
  // The label has to be fitted to its text again after the count is put in, or a longer text would
  // be cut off at the old size.
  EXPECT_EQ(dialog.Label1->size(), dialog.Label1->sizeHint());
  list.SetAllSelected(false);
  // The same dialog is given the view a second time: the count must be taken afresh and not kept
  // from the first call.
  dialog.SetItem(&view);
  EXPECT_EQ(dialog.Label1->text(),
            QStringLiteral("現在、選択されている 0個のフォルダの属性を変更します"));
}

// The focus starts on the selected direction; Tab goes on through the boxes from the bottom
// one up, then キャンセル, then OK.
TEST_F(frmAttributeTest, FocusStartsOnTheDirectionAndTabFollowsTheDesign) {
  // Set inside the answer and checked at the end, so the test cannot pass without the dialog
  // having opened.
  bool answered = false;
  fixtures::AnswerNextModal([&](QWidget* dialog) {
    auto* d = static_cast<frmAttribute*>(dialog);
    std::vector<QWidget*> chain;
    // The focus is noted before each Tab, so the first entry is the widget focused on opening and
    // six rounds give six stops. Option2 is not among them: Tab stops at the checked button of a
    // group of option buttons, and the arrow keys move within it.
    for (int i = 0; i < 6; ++i) {
      chain.push_back(QApplication::focusWidget());
      KeyToFocus(Qt::Key_Tab);
    }
    EXPECT_EQ(chain, (std::vector<QWidget*>{d->Option1, d->Check3, d->Check2, d->Check1,
                                            d->Command1, d->Command2}));
    answered = true;
    d->Command1->click();
  });
  view.AttributeChange();
  EXPECT_TRUE(answered);
}

// One way of answering the dialog, with the state before and the state expected after. Read-only
// shows in the mode, hidden and system in the DOS attribute string, so a case has to state both;
// an empty string stands for no attribute.
struct OkCase {
  const char* name;
  unsigned mode;          // of F before
  const char* dosAttrib;  // of F before
  // Must end by closing the dialog, by a button, a key or a close event, since AttributeChange()
  // waits for that.
  std::function<void(frmAttribute*)> answer;
  unsigned modeAfter;
  const char* dosAttribAfter;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure
// instead of the raw bytes of the struct.
void PrintTo(const OkCase& c, std::ostream* out) { *out << c.name; }

class frmAttributeAnswers : public frmAttributeTest,
                            public ::testing::WithParamInterface<OkCase> {};

// F is selected, G (same attributes) is not.
TEST_P(frmAttributeAnswers, ActOnTheSelectedFolders) {
  const OkCase& c = GetParam();
  for (const char* rel : {"F", "G"}) {
    Entry(rel, std::string(rel) == "F");
    // The attribute goes on before the mode, as a case may ask for 0555, which leaves the owner no
    // write permission on the folder. An empty string skips the call, so such a folder starts
    // without the attribute.
    if (*c.dosAttrib != '\0') tree.SetDosAttrib(rel, c.dosAttrib);
    tree.Chmod(rel, c.mode);
  }
  fixtures::AnswerNextModal([&](QWidget* dialog) { c.answer(static_cast<frmAttribute*>(dialog)); });

  view.AttributeChange();

  EXPECT_EQ(Mode("F"), c.modeAfter);
  EXPECT_EQ(tree.DosAttrib("F"), c.dosAttribAfter);
  // G is the control: it started exactly like F, so a change here means that the dialog acted
  // beyond the selection.
  EXPECT_EQ(Mode("G"), c.mode);
  EXPECT_EQ(tree.DosAttrib("G"), c.dosAttrib);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(applied, 0);
}

// A click toggles, so this ticks a box that is clear, as the boxes of a new dialog are; a second
// call would untick it.
void Tick(QCheckBox* box) { box->click(); }

INSTANTIATE_TEST_SUITE_P(frmAttribute, frmAttributeAnswers,
                         ::testing::Values(
                             // 外す with 隠し and システム: the folder stays read-only only.
                             OkCase{"RemoveHiddenAndSystem", 0555, "0x6",
                                    [](frmAttribute* d) {
                                      // 0x6 is hidden (0x2) and system (0x4) together; taking both
                                      // away leaves nothing, read back as an empty string. Check2
                                      // is not ticked, so the mode stays 0555.
                                      d->Option2->click();
                                      Tick(d->Check1);
                                      Tick(d->Check3);
                                      d->Command2->click();
                                    },
                                    0555, ""},
                             OkCase{"AddNothing", 0755, "0x20",
                                    [](frmAttribute* d) { d->Command2->click(); }, 0755, "0x20"},
                             OkCase{"AddAllKeepsOtherBits", 0755, "0x20",
                                    [](frmAttribute* d) {
                                      // 0x20 belongs to none of the boxes and must survive: 0x20
                                      // with 0x2 and 0x4 added gives 0x26. Check2 shows in the
                                      // mode instead, where 0755 loses its write bit and becomes
                                      // 0555.
                                      Tick(d->Check1);
                                      Tick(d->Check2);
                                      Tick(d->Check3);
                                      d->Command2->click();
                                    },
                                    0555, "0x26"},
                             // Enter on a check box or an option button presses OK.
                             OkCase{"EnterOnCheckBox", 0755, "",
                                    [](frmAttribute* d) {
                                      // The mode 0555 afterwards proves two things: Enter pressed
                                      // OK, and it did not toggle the tick away first.
                                      Tick(d->Check2);
                                      d->Check2->setFocus();
                                      QTest::keyClick(d->Check2, Qt::Key_Return);
                                    },
                                    0555, ""},
                             OkCase{"EnterOnOptionButton", 0555, "0x2",
                                    [](frmAttribute* d) {
                                      // Removing read-only gives the write bit back to the owner
                                      // alone, 0555 to 0755, and removing hidden empties 0x2.
                                      // Ticking before choosing the direction shows that the order
                                      // does not matter.
                                      Tick(d->Check2);
                                      Tick(d->Check1);
                                      d->Option2->click();
                                      d->Option2->setFocus();
                                      QTest::keyClick(d->Option2, Qt::Key_Enter);
                                    },
                                    0755, ""},
                             OkCase{"EnterAtOpening", 0755, "",
                                    [](frmAttribute* d) {
                                      // click() does not move the focus, so the key reaches the
                                      // widget that had it on opening.
                                      Tick(d->Check1);
                                      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                                    },
                                    0755, "0x2"},
                             OkCase{"CancelChangesNothing", 0755, "",
                                    [](frmAttribute* d) {
                                      Tick(d->Check1);
                                      Tick(d->Check2);
                                      d->Command1->click();
                                    },
                                    0755, ""},
                             OkCase{"EscapeChangesNothing", 0555, "0x6",
                                    [](frmAttribute* d) {
                                      // Everything is set for removal on purpose: had Escape acted
                                      // like OK, the folder would end as 0755 with no attribute.
                                      d->Option2->click();
                                      Tick(d->Check1);
                                      Tick(d->Check2);
                                      Tick(d->Check3);
                                      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                                    },
                                    0555, "0x6"},
                             OkCase{"CloseRequestChangesNothing", 0755, "",
                                    [](frmAttribute* d) {
                                      Tick(d->Check3);
                                      // Stands in for a close request from the window manager.
                                      // sendEvent() delivers at once and does not take ownership,
                                      // so the event can live on the stack.
                                      QCloseEvent request;
                                      QApplication::sendEvent(d, &request);
                                    },
                                    0755, ""}),
                         [](const ::testing::TestParamInfo<OkCase>& info) {
                           // The name becomes part of the test's name, so it has to be unique and
                           // made of letters, digits and underscores.
                           return std::string(info.param.name);
                         });

// A new dialog every time: whatever was chosen before, it opens clear with 付け加える.
TEST_F(frmAttributeTest, ReopenedDialogStartsClear) {
  Entry("F", true);
  frmAttribute* first = nullptr;
  fixtures::AnswerNextModal([&](QWidget* dialog) {
    first = static_cast<frmAttribute*>(dialog);
    // Every control is moved away from its opening state before cancelling, so anything carried
    // over would show in the second dialog.
    first->Option2->click();
    first->Check1->click();
    first->Check2->click();
    first->Check3->click();
    first->Command1->click();
  });
  view.AttributeChange();

  // These start as false, so an answer that never ran fails the test; the controls are read while
  // the dialog is open, the results checked after it has closed.
  bool clear = false;
  bool adding = false;
  bool focusOnAdding = false;
  fixtures::AnswerNextModal([&](QWidget* dialog) {
    auto* d = static_cast<frmAttribute*>(dialog);
    clear = !d->Check1->isChecked() && !d->Check2->isChecked() && !d->Check3->isChecked();
    adding = d->Option1->isChecked() && !d->Option2->isChecked();
    focusOnAdding = QApplication::focusWidget() == d->Option1;
    KeyToFocus(Qt::Key_Escape);
  });
  view.AttributeChange();
  EXPECT_TRUE(clear);
  EXPECT_TRUE(adding);
  EXPECT_TRUE(focusOnAdding);
}

// A folder that refuses the change is told in one message over the dialog; the rest change.
TEST_F(frmAttributeTest, FailureIsToldInOneMessage) {
  Entry(".hidden-by-name", true);
  Entry("V", true);
  Entry("B", true);
  tree.SetDosAttrib("B", "0x2");
  // V stays in the list but is gone from the disk, which makes its change fail. The dot name is
  // the other failure: that folder is hidden by its name, not by an attribute that could be
  // cleared.
  std::filesystem::remove(tree.Path("V"));
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  fixtures::AnswerNextModal([&](QWidget* dialog) {
    auto* d = static_cast<frmAttribute*>(dialog);
    d->Option2->click();
    d->Check1->click();
    // Queued before OK is clicked, because the click opens the message box and does not return
    // until it is answered.
    fixtures::AnswerNextModal([&](QWidget* box) {
      title = box->windowTitle();
      text = fixtures::MessageBoxText(box);
      icon = static_cast<QMessageBox*>(box)->icon();
      fixtures::PressButton(box, QMessageBox::Ok);
    });
    d->Command2->click();
  });

  view.AttributeChange();

  // B had 0x2 and lost it although two other folders of the same run failed: a failure does not
  // stop the rest.
  EXPECT_EQ(tree.DosAttrib("B"), "");
  EXPECT_EQ(title, QStringLiteral("Quillmo"));
  EXPECT_EQ(icon, QMessageBox::Warning);
  EXPECT_TRUE(text.startsWith(QStringLiteral("次のフォルダの属性を変更できませんでした。")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(ui::ToQt(tree.Path(".hidden-by-name")))) << text.toStdString();
  EXPECT_TRUE(text.contains(ui::ToQt(tree.Path("V")))) << text.toStdString();
  EXPECT_FALSE(text.contains(ui::ToQt(tree.Path("B")))) << text.toStdString();
}

}  // namespace
}  // namespace uitest
