// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog on screen: its form and controls, the activation on every showing, and
// the size boxes kept consistent while the user chooses units and leaves the boxes.
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QWindow>
#include <cstddef>
#include <cstdlib>
#include <iterator>

#include "engine/SettingKeys.h"
#include "frmOptionsFixture.h"
#include "ui/widgets/Twips.h"

namespace optionstest {
namespace {

using ui::TwipsRect;
using ui::TwipsToPixels;

using OptionsForm = OptionsFixture;

// Works on the form as StartUp leaves it, without showing it. Geometry is relative to the parent,
// so each place is checked together with its parent: a control moved into another container could
// otherwise pass with the same numbers.
TEST_F(OptionsForm, HasItsCaptionBorderPlacesAndFonts) {
  StartUp(nullptr);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Quillmo － オプション"));
  const Qt::WindowFlags flags = form->windowFlags();
  // The mask cuts out the window type, because Qt::Dialog shares a bit with Qt::Window and a plain
  // bit test could succeed for another type. CustomizeWindowHint switches off Qt's default title
  // bar hints, so the button hints missing below really mean that no such button is asked for.
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
  EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(form->parentWidget(), &owner);  // owned: no taskbar entry of its own
  EXPECT_EQ(form->minimumSize(), QSize(TwipsToPixels(6930), TwipsToPixels(5415)));
  // Equal minimum and maximum sizes stop the user from resizing the dialog, so the fixed places
  // below stay valid.
  EXPECT_EQ(form->maximumSize(), form->minimumSize());

  struct Place {
    QWidget* widget;
    QWidget* parent;
    // Written in twips, but compared directly with geometry(), so the stored rectangle is already
    // in pixels.
    QRect twips;
  };
  QWidget* page = form->Picture1(1);
  // TabStrip1 starts at 10000, 10000 twips, beyond the form's 6930 by 5415, which keeps it out of
  // sight. The two Picture1 pages overlap almost completely, so only one of them can usefully be
  // visible at a time.
  const Place places[] = {
      {form->Picture1(1), form, TwipsRect(60, -15, 6735, 4365)},
      {form->Picture1(2), form, TwipsRect(90, -15, 6735, 4365)},
      {form->cmdOK(), form, TwipsRect(4215, 4530, 1095, 375)},
      {form->cmdCancel(), form, TwipsRect(5430, 4530, 1095, 375)},
      {form->TabStrip1(), form, TwipsRect(10000, 10000, 6870, 4785)},
      {form->Frame1(), page, TwipsRect(195, 255, 6300, 570)},
      {form->Check1(), form->Frame1(), TwipsRect(570, 240, 1620, 255)},
      {form->Check2(), form->Frame1(), TwipsRect(2400, 240, 1620, 255)},
      {form->Check3(), form->Frame1(), TwipsRect(4245, 240, 1620, 255)},
      {form->Text1(), page, TwipsRect(660, 1440, 870, 300)},
      {form->Combo1(), page, TwipsRect(1530, 1440, 690, 300)},
      {form->Text2(), page, TwipsRect(3195, 1440, 870, 300)},
      {form->Combo2(), page, TwipsRect(4065, 1440, 690, 300)},
      {form->List1(), page, TwipsRect(180, 2355, 5130, 780)},
      {form->Command1(), page, TwipsRect(5505, 2370, 975, 315)},
      {form->Command2(), page, TwipsRect(5505, 2790, 975, 315)},
      {form->Text3(), page, TwipsRect(180, 3765, 6300, 270)},
      {form->Check4(), form, TwipsRect(255, 4440, 3840, 255)},
      {form->Check5(), form, TwipsRect(255, 4725, 3840, 255)},
      {form->Text4(), form, TwipsRect(2040, 5040, 600, 270)},
      {form->Text5(), form, TwipsRect(4500, 5040, 810, 270)},
  };
  for (const Place& p : places) {
    // Fatal, because the next lines dereference the widget.
    ASSERT_NE(p.widget, nullptr);
    EXPECT_EQ(p.widget->parentWidget(), p.parent) << p.widget->objectName().toStdString();
    EXPECT_EQ(p.widget->geometry(), p.twips) << p.widget->objectName().toStdString();
  }
  // The tab strip is outside the client area: never seen, never reached by the keyboard.
  EXPECT_FALSE(form->rect().intersects(form->TabStrip1()->geometry()));
  EXPECT_EQ(form->TabStrip1()->focusPolicy(), Qt::NoFocus);
  ASSERT_EQ(form->TabStrip1()->count(), 1);
  EXPECT_EQ(form->TabStrip1()->tabText(0), QStringLiteral("ﾌｫﾙﾀﾞの追加"));
  EXPECT_EQ(form->TabStrip1()->tabData(0).toString(), QStringLiteral("k_addfolder"));
  EXPECT_EQ(form->TabStrip1()->tabToolTip(0), QStringLiteral("フォルダをリストに追加する時の設定"));

  struct Caption {
    QWidget* widget;
    QString text;
  };
  const Caption captions[] = {
      {form->Frame1(), QStringLiteral("次の属性のフォルダは追加しない:")},
      {form->Check1(), QStringLiteral("読み取り専用")},
      {form->Check2(), QStringLiteral("隠しフォルダ")},
      {form->Check3(), QStringLiteral("システムフォルダ")},
      {form->Check4(), QStringLiteral("ハードリンクは一度だけ数える")},
      {form->Check5(), QStringLiteral("読めないフォルダは飛ばして続ける")},
      {form->cmdOK(), QStringLiteral("OK")},
      {form->cmdCancel(), QStringLiteral("キャンセル")},
      {form->Command1(), QStringLiteral("追加")},
      {form->Command2(), QStringLiteral("削除")},
  };
  for (const Caption& c : captions) {
    // A group box keeps its caption in "title", buttons and check boxes in "text". Asking a widget
    // for a property it lacks yields an invalid QVariant, whose string is empty, so the second
    // lookup takes over.
    QString text = c.widget->property("title").toString();
    if (text.isEmpty()) text = c.widget->property("text").toString();
    EXPECT_EQ(text, c.text) << c.widget->objectName().toStdString();
  }
  // The order matters: the row index is what the file stores as the unit and what FormatByte
  // takes. 0 is no unit, 1 multiplies by 1, 2 by 1,000 and 3 by 1,000,000.
  const QStringList units{QStringLiteral("なし"), QStringLiteral("Byte"), QStringLiteral("KB"),
                          QStringLiteral("MB")};
  for (QComboBox* combo : {form->Combo1(), form->Combo2()}) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    EXPECT_EQ(items, units);
    EXPECT_FALSE(combo->isEditable());
  }
  EXPECT_EQ(form->List1()->selectionMode(), QAbstractItemView::SingleSelection);

  struct LabelSpec {
    int number;
    QString text;
    int left, top;
    QString family;  // empty: the form's font
    // 0 leaves the point size unchecked.
    qreal points;
  };
  const LabelSpec labels[] = {
      {1, QStringLiteral("サイズの指定:"), 195, 1185, QStringLiteral("ＭＳ Ｐゴシック"), 9.75},
      {2, QStringLiteral("最小"), 195, 1500, {}, 0},
      {3, QStringLiteral("最大"), 2745, 1485, {}, 0},
      {4, QStringLiteral("フォルダ名に以下の文字列を含むフォルダは追加しない:"), 180, 3510,
       QStringLiteral("ＭＳ Ｐゴシック"), 9.75},
      {5, QStringLiteral("※複数の場合は , (ｶﾝﾏ)で区切る "), 180, 4050,
       QStringLiteral("ＭＳ ゴシック"), 8.25},
      {7,
       QStringLiteral("以下のフォルダとフォルダに含まれる全てのサブフォルダはリストに追加しない:"),
       180, 2100, QStringLiteral("ＭＳ Ｐゴシック"), 9.75},
  };
  for (const LabelSpec& l : labels) {
    // The table is keyed by the label's own number, which skips 6, so the array index cannot stand
    // in for it.
    QLabel* label = form->Label(l.number);
    ASSERT_NE(label, nullptr) << "Label" << l.number;
    EXPECT_EQ(label->objectName(), QStringLiteral("Label%1").arg(l.number));
    EXPECT_EQ(label->parentWidget(), page);
    EXPECT_EQ(label->text(), l.text) << "Label" << l.number;
    EXPECT_EQ(label->pos(), QPoint(TwipsToPixels(l.left), TwipsToPixels(l.top)))
        << "Label" << l.number;
    EXPECT_EQ(label->size(), label->sizeHint())
        << "Label" << l.number << " sizes itself to its text";
    const QString family = l.family.isEmpty() ? form->font().family() : l.family;
    EXPECT_EQ(label->font().family(), family) << "Label" << l.number;
    if (l.points > 0) {
      EXPECT_DOUBLE_EQ(label->font().pointSizeF(), l.points) << "Label" << l.number;
    }
  }
  EXPECT_EQ(form->Label(5)->palette().color(QPalette::WindowText),
            SystemColour(QPalette::Highlight));
}

// The two settings below the page sit in the room the designed dialog leaves beside its
// buttons: whole captions, inside the client area, clear of the buttons and of each other.
TEST_F(OptionsForm, TheSettingsBesideTheButtonsShowTheirWholeCaptions) {
  StartUp(nullptr);
  Show([&] {
    // When the variable holds a path, the shown dialog is saved there as a picture for a person to
    // look at. Unset, it has no effect on the test.
    if (const char* out = std::getenv("QUILLMO_OPTIONS_PICTURE")) form->grab().save(out);
    for (QCheckBox* box : {form->Check4(), form->Check5()}) {
      const std::string name = box->objectName().toStdString();
      EXPECT_TRUE(box->isVisible()) << name;
      // A box narrower than its size hint would cut its caption off.
      EXPECT_LE(box->sizeHint().width(), box->width()) << name;
      // The height may fall short of the hint by up to two pixels.
      EXPECT_LE(box->sizeHint().height(), box->height() + 2) << name;
      EXPECT_TRUE(form->rect().contains(box->geometry())) << name;
      // The casts give the braced list a single element type; a range-for cannot deduce one from
      // differing pointer types.
      for (QWidget* other : {static_cast<QWidget*>(form->cmdOK()),
                             static_cast<QWidget*>(form->cmdCancel()), form->Picture1(1)})
        EXPECT_FALSE(box->geometry().intersects(other->geometry()))
            << name << " and " << other->objectName().toStdString();
    }
    EXPECT_FALSE(form->Check4()->geometry().intersects(form->Check5()->geometry()));
    ClickOn(form->cmdCancel());
  });
}

TEST_F(OptionsForm, OptionControlsCarryTheirTagsAndTheFirstRunsDefaults) {
  StartUp(nullptr);
  struct Tagged {
    QWidget* widget;
    const char* name;
    const char* tag;
  };
  // The rows stand in the order of SettingKeys::kAll, because the loop further down pairs both by
  // index. A new key needs its row at the same position here.
  const Tagged tagged[] = {
      {form->Combo1(), "Combo1", "byte_min"},
      {form->Combo2(), "Combo2", "byte_max"},
      {form->Text1(), "Text1", "size_min"},
      {form->Text2(), "Text2", "size_max"},
      {form->Check1(), "Check1", "flr_readonly"},
      {form->Check2(), "Check2", "flr_hidden"},
      {form->Check3(), "Check3", "flr_system"},
      {form->List1(), "List1", "nodir"},
      {form->Text3(), "Text3", "noname"},
      {form->Check4(), "Check4", "links_once"},
      {form->Check5(), "Check5", "skip_unreadable"},
      {form->Text4(), "Text4", "history_adds"},
      {form->Text5(), "Text5", "history_mb"},
  };
  for (const Tagged& t : tagged) {
    EXPECT_EQ(t.widget->objectName(), QString::fromLatin1(t.name));
    EXPECT_EQ(t.widget->property("Tag").toString(), QString::fromLatin1(t.tag)) << t.name;
  }
  // The store asks for each row of the key table: that row's widget, and none for another key.
  ASSERT_EQ(std::size(tagged), engine::SettingKeys::kAll.size());
  // The size check above is fatal, so this index stays within both tables.
  for (std::size_t i = 0; i < std::size(tagged); ++i) {
    EXPECT_EQ(form->WidgetFor(engine::SettingKeys::kAll[i]), tagged[i].widget) << tagged[i].name;
  }
  // A key outside the table must yield null rather than some default widget.
  EXPECT_EQ(form->WidgetFor({"colour", engine::SettingKey::Kind::kNameList}), nullptr);
  EXPECT_EQ(FileBytes(), settings_test::kDefaultFile);  // the first run wrote its designed file
}

TEST_F(OptionsForm, TabVisitsTheControlsInTheirOrder) {
  FileValues file;
  file.byteMin = 2;  // units chosen, so both size boxes take part
  // 1 KB lies below 2 KB and neither text is empty, so passing through Text1 and Text2 corrects
  // nothing. An empty or crossed range would move the focus to a unit box and break the recorded
  // order.
  file.sizeMin = "1";
  file.byteMax = 2;
  file.sizeMax = "2";
  StartUp(file);
  QStringList visited;
  Show([&] {
    // The walk starts on cmdCancel. Sixteen presses visit the other stops and the seventeenth
    // returns to cmdCancel, which shows that the cycle closes without a stop being missed or
    // added.
    for (int i = 0; i < 17; ++i) {
      PressTab();
      visited << FocusName();
    }
    ClickOn(form->cmdCancel());
  });
  EXPECT_EQ(visited, (QStringList{"List1", "Command1", "Command2", "Text3", "Check2", "Check1",
                                  "Check3", "Check4", "Check5", "Text4", "Text5", "cmdOK", "Text1",
                                  "Text2", "Combo1", "Combo2", "cmdCancel"}));
}

// --- Activation ---

TEST_F(OptionsForm, EveryShowingStartsFromTheFileWithTheFocusOnCancel) {
  // Values the size checks would change if they ran: 5 MB above 1 KB.
  FileValues file;
  file.byteMin = 3;
  file.sizeMin = "5";
  file.byteMax = 2;
  file.sizeMax = "1";
  file.readOnly = 1;
  file.system = 0;
  file.nodir = "/srv/a|/srv/b|";
  file.noname = "tmp,old";
  StartUp(file);
  const std::string fileBytes = FileBytes();

  // To be called from inside Show: isVisible() is false for a child of a hidden dialog, and the
  // focus check needs the active window. The trace text tells which of the two showings failed.
  auto expectFileState = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_TRUE(form->Picture1(1)->isVisible());
    EXPECT_FALSE(form->Picture1(2)->isVisible());
    EXPECT_EQ(form->Combo1()->currentIndex(), 3);
    EXPECT_EQ(form->Text1()->text(), QStringLiteral("5"));
    EXPECT_TRUE(form->Text1()->isEnabled());
    // The background tells the user the same as the enabled state: Base for a usable box, Button
    // for one without a unit.
    EXPECT_EQ(Background(form->Text1()), SystemColour(QPalette::Base));
    EXPECT_EQ(form->Combo2()->currentIndex(), 2);
    EXPECT_EQ(form->Text2()->text(), QStringLiteral("1"));
    EXPECT_TRUE(form->Check1()->isChecked());
    EXPECT_FALSE(form->Check2()->isChecked());
    EXPECT_FALSE(form->Check3()->isChecked());
    EXPECT_EQ(ExcludedFolders(), (QStringList{"/srv/a", "/srv/b"}));
    EXPECT_EQ(form->Text3()->text(), QStringLiteral("tmp,old"));
    EXPECT_EQ(FocusName(), QStringLiteral("cmdCancel"));
  };

  EXPECT_EQ(Show([&] {
              expectFileState("first showing");
              TypeOver(form->Text1(), "7");
              PickUnit(form->Combo2(), 0);
              ClickOn(form->Check1());
              ClickOn(form->Check3());
              TypeOver(form->Text3(), QStringLiteral("ゴミ"));
              // Command2 removes the selected row, so without this line the list would stay
              // unedited and its restoring would go untested.
              form->List1()->setCurrentRow(0);
              ClickOn(form->Command2());
              ClickOn(form->cmdCancel());
            }),
            QDialog::Rejected);
  EXPECT_FALSE(form->isVisible());
  // Cancel must not even rewrite the file with equal values in another form, hence the comparison
  // of raw bytes.
  EXPECT_EQ(FileBytes(), fileBytes);
  Show([&] {
    expectFileState("after cancelled edits");
    ClickOn(form->cmdCancel());
  });

  // Changed outside the program between two showings: the next showing shows the new file,
  // here a maximum unit with an empty size, which leaving that box would drop.
  FileValues edited;
  edited.byteMin = 0;
  edited.sizeMin = "abc";
  edited.byteMax = 2;
  edited.sizeMax = "";
  // Written while the dialog is closed; the next showing has to read it again instead of reusing
  // the values it already holds.
  WriteFile(edited);
  Show([&] {
    EXPECT_EQ(form->Combo1()->currentIndex(), 0);
    EXPECT_EQ(form->Text1()->text(), QString());  // no unit: emptied and disabled
    EXPECT_FALSE(form->Text1()->isEnabled());
    EXPECT_EQ(Background(form->Text1()), SystemColour(QPalette::Button));
    // KB stays chosen beside an empty text, because loading does not run the check that leaving
    // the box would.
    EXPECT_EQ(form->Combo2()->currentIndex(), 2);
    EXPECT_EQ(form->Text2()->text(), QString());
    EXPECT_TRUE(form->Text2()->isEnabled());
    EXPECT_EQ(Background(form->Text2()), SystemColour(QPalette::Base));
    EXPECT_EQ(ExcludedFolders(), QStringList());
    EXPECT_EQ(FocusName(), QStringLiteral("cmdCancel"));
    ClickOn(form->cmdCancel());
  });
  // Repeated loading replaces the values: the map still has one entry for each key.
  EXPECT_EQ(store.Settings().Size(), engine::SettingKeys::kAll.size());
}

TEST_F(OptionsForm, FocusNotificationsArrivingDuringActivationChangeNothing) {
  FileValues file;
  file.byteMin = 3;
  file.sizeMin = "5";
  file.byteMax = 2;
  // KB with an empty text is the state that a handled leave of Text2 would undo by setting the
  // unit back to なし. Finding index 2 afterwards shows that the notifications were ignored.
  file.sizeMax = "";
  StartUp(file);
  // A toolkit may deliver the focus changes of the dialog's own moves late, and with any
  // reason: deliver the user's kind of leave notifications while the file is being loaded.
  int delivered = 0;
  QObject::connect(form->Combo2(), &QComboBox::currentIndexChanged, form, [&] {
    // Changes of the unit while the dialog is hidden are not the case under test.
    if (!form->isVisible()) return;
    for (QWidget* box : {static_cast<QWidget*>(form->Text1()), static_cast<QWidget*>(form->Text2()),
                         static_cast<QWidget*>(form->Combo1())}) {
      // sendEvent delivers before it returns, so the event can live on the stack. The Tab reason
      // makes it look like the user's own leaving, so a filter on the reason alone would not hold
      // it back.
      QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
      QApplication::sendEvent(box, &leave);
      ++delivered;
    }
  });
  Show([&] {
    EXPECT_EQ(form->Combo1()->currentIndex(), 3);
    EXPECT_EQ(form->Text1()->text(), QStringLiteral("5"));
    EXPECT_EQ(form->Combo2()->currentIndex(), 2);
    EXPECT_EQ(form->Text2()->text(), QString());
    EXPECT_TRUE(form->Text2()->isEnabled());
    EXPECT_EQ(FocusName(), QStringLiteral("cmdCancel"));
    ClickOn(form->cmdCancel());
  });
  // Guards against an empty pass: had the signal not fired during the showing, the checks above
  // would prove nothing.
  EXPECT_GT(delivered, 0);
}

// --- Units and leaving the size boxes ---

struct SizeCase {
  const char* name;
  // This and the next three fields are the file's contents, which the showing loads before act
  // runs.
  int byteMin;
  const char* sizeMin;
  int byteMax;
  const char* sizeMax;
  // The user's actions, run while the dialog is shown.
  std::function<void()> act;
  // From here on the state expected right after act, before the dialog is cancelled.
  int combo1;
  QString text1;
  int combo2;
  QString text2;
  // The object name of the widget that has the focus.
  QString focus;
};

using OptionsSizeBoxes = OptionsFixture;

// Leaving a size box compares both sizes in bytes, and the box being left is the one that gives
// way: a minimum that is too large takes the maximum's unit and text, a maximum that is too small
// takes the minimum's. Whenever leaving corrects something, the focus ends on the other box's
// unit. With nothing to correct, Tab goes on in its usual order, Text1, Text2, Combo1.
TEST_F(OptionsSizeBoxes, UnitsAndLeavingKeepTheRangeConsistent) {
  const SizeCase cases[] = {
      {"なし as the minimum unit empties, disables, focus to the maximum unit", 2, "10", 0, "",
       [this] { PickUnit(form->Combo1(), 0); }, 0, "", 0, "", "Combo2"},
      {"KB as the minimum unit enables and moves the focus into the box", 0, "", 0, "",
       [this] { PickUnit(form->Combo1(), 2); }, 2, "", 0, "", "Text1"},
      {"emptied minimum in KB loses its unit", 2, "10", 3, "1",
       [this] {
         // Emptying alone changes no unit; the Tab does, by leaving the box. The focus then lands
         // on Combo2 although Text2 is enabled and next in the Tab order.
         TypeOver(form->Text1(), "");
         PressTab();
       },
       0, "", 3, "1", "Combo2"},
      {"emptied maximum in MB loses its unit", 2, "10", 3, "1",
       [this] {
         TypeOver(form->Text2(), "");
         PressTab();
       },
       2, "10", 0, "", "Combo1"},
      {"2 MB minimum above 500 KB takes the maximum", 3, "2", 2, "500",
       [this] {
         // 2 MB is 2,000,000 bytes, above the 500,000 of 500 KB, so the minimum becomes 500 KB.
         // The click only enters the box, so that Tab can leave it.
         ClickOn(form->Text1());
         PressTab();
       },
       2, "500", 2, "500", "Combo2"},
      {"500 KB maximum below 2 MB takes the minimum", 3, "2", 2, "500",
       [this] {
         // The same values as in the case before, but left through the maximum, so now the maximum
         // changes, to 2 MB.
         ClickOn(form->Text2());
         PressTab();
       },
       3, "2", 3, "2", "Combo1"},
      {"1000 Byte and 1 KB are equal: nothing changes", 1, "1000", 2, "1",
       [this] {
         // Two Tabs leave Text1 and then Text2, so both checks run. 1000 times 1 equals 1 times
         // 1,000, and only a strict comparison leaves equal bounds alone; otherwise the minimum
         // would turn into 1 KB.
         ClickOn(form->Text1());
         PressTab();
         PressTab();
       },
       1, "1000", 2, "1", "Combo1"},
      {"blanks only are no empty box and read as 0", 2, "   ", 1, "5",
       [this] {
         // The text is not trimmed before the test for emptiness, so the unit survives. As a
         // number it is 0 bytes, below 5.
         ClickOn(form->Text1());
         PressTab();
         PressTab();
       },
       2, "   ", 1, "5", "Combo1"},
      {"5 KB with no maximum unit: nothing changes", 2, "5", 0, "",
       [this] {
         // A size without a unit converts to 0 bytes, so comparing anyway would find 5,000 above 0
         // and wrongly change the minimum. One Tab reaches Combo1, because the disabled Text2 is
         // skipped.
         ClickOn(form->Text1());
         PressTab();
       },
       2, "5", 0, "", "Combo1"},
      {"1,000 reads as 1, below 5 Byte", 1, "1,000", 1, "5",
       [this] {
         // The comma ends the number, giving 1 byte. Read as a thousand it would exceed 5 bytes
         // and be replaced.
         ClickOn(form->Text1());
         PressTab();
         PressTab();
       },
       1, "1,000", 1, "5", "Combo1"},
      {"abc in KB reads as 0", 2, "abc", 1, "5",
       [this] {
         // 0 KB is 0 bytes, below 5, and the text stays as typed rather than being rewritten as a
         // number.
         ClickOn(form->Text1());
         PressTab();
         PressTab();
       },
       2, "abc", 1, "5", "Combo1"},
      {"full-width digits typed through the input method read as 0", 2, "", 1, "5",
       [this] {
         // Read as 10 KB this would be 10,000 bytes, above 5, and the box would be overwritten.
         // With a single Tab and nothing corrected, the focus rests on Text2.
         TypeOver(form->Text1(), QStringLiteral("１０"));
         PressTab();
       },
       2, "１０", 1, "5", "Text2"},
      {"a minimum beyond a double's range is above any maximum", 3, "1e308", 2, "1",
       [this] {
         // 1e308 times 1,000,000 overflows to infinity, which still compares as greater than 1,000
         // bytes, so the usual correction applies.
         ClickOn(form->Text1());
         PressTab();
       },
       2, "1", 2, "1", "Combo2"},
      {"a maximum beyond a double's range is below no minimum", 2, "5", 3, "1e308",
       [this] {
         // Here infinity is the maximum: 5,000 bytes lie below it, so nothing changes.
         ClickOn(form->Text2());
         PressTab();
       },
       2, "5", 3, "1e308", "Combo1"},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    FileValues file;
    file.byteMin = c.byteMin;
    file.sizeMin = c.sizeMin;
    file.byteMax = c.byteMax;
    file.sizeMax = c.sizeMax;
    WriteFile(file);
    // Start up just once, in the first case, when the store has no controls registered yet. The
    // later cases rely on each showing reading the file that was just written.
    if (store.OptionControls().Size() == 0) StartUp(nullptr);
    Show([&] {
      c.act();
      EXPECT_EQ(form->Combo1()->currentIndex(), c.combo1);
      EXPECT_EQ(form->Text1()->text(), c.text1);
      EXPECT_EQ(form->Combo2()->currentIndex(), c.combo2);
      EXPECT_EQ(form->Text2()->text(), c.text2);
      EXPECT_EQ(FocusName(), c.focus);
      // Every box shows whether it has a unit.
      for (auto [combo, box] :
           {std::pair{form->Combo1(), form->Text1()}, std::pair{form->Combo2(), form->Text2()}}) {
        // Index 0 is なし, the one row without a unit.
        const bool usable = combo->currentIndex() != 0;
        EXPECT_EQ(box->isEnabled(), usable) << box->objectName().toStdString();
        EXPECT_EQ(Background(box), SystemColour(usable ? QPalette::Base : QPalette::Button))
            << box->objectName().toStdString();
      }
      // Cancelling discards what act changed, so no case leaks into the next.
      ClickOn(form->cmdCancel());
    });
  }
}

// With the text selected, the first key typed replaces the old size instead of adding to it.
TEST_F(OptionsSizeBoxes, EnteringASizeBoxSelectsItsText) {
  FileValues file;
  file.byteMin = 2;
  file.sizeMin = "123";
  file.byteMax = 2;
  file.sizeMax = "456";
  StartUp(file);
  Show([&] {
    // By the keyboard: back from キャンセル over both unit boxes into the maximum.
    for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(FocusName(), QStringLiteral("Text2"));
    EXPECT_EQ(form->Text2()->selectedText(), QStringLiteral("456"));
    // By the dialog's own move after a unit change.
    PickUnit(form->Combo1(), 3);
    // The minimum is now 123 MB against a maximum of 456 KB, yet its text stays: the range is
    // checked on leaving a size box, not on choosing a unit.
    EXPECT_EQ(FocusName(), QStringLiteral("Text1"));
    EXPECT_EQ(form->Text1()->selectedText(), QStringLiteral("123"));
    ClickOn(form->cmdCancel());
  });
}

}  // namespace
}  // namespace optionstest

namespace optionstest {

// An excluded folder whose name holds a control character is shown with it written out, and
// saved as it was chosen, byte for byte.
TEST_F(OptionsForm, AnExcludedFolderIsShownWrittenOutAndSavedAsItIs) {
  FileValues file;
  // The escape \x1b is a single byte, ended by the bracket, which is no hexadecimal digit. A bar
  // closes each folder in the stored list, the last one too.
  file.nodir = "/srv/a\x1b[31mred|/srv/b|";
  StartUp(file);
  Show([&] {
    // The control byte appears as two characters, a backslash and an e. The item's text therefore
    // differs from the folder's name and cannot serve as the source for saving.
    EXPECT_EQ(form->List1()->item(0)->text(), QStringLiteral("/srv/a\\e[31mred"));
    EXPECT_EQ(form->List1()->item(1)->text(), QStringLiteral("/srv/b"));
    ClickOn(form->Check1());  // a change, so OK writes the file anew
    ClickOn(form->cmdOK());
  });
  // Besides the ticked box the file must be as before, with the raw control byte in nodir. Saving
  // the shown text would put the backslash form there and name another folder.
  file.readOnly = 1;
  EXPECT_EQ(FileBytes(), file.Bytes());
}

}  // namespace optionstest
