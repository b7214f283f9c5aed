// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options dialog as the program uses it: one frmOptions owned by a window standing in for
// the main window, the real settings store over a quillmo.ini in a temporary folder, loaded
// once at start-up, and every showing a real modal exec() answered from inside (the user's
// clicks and keys go to the real widgets). A watchdog makes an unanswered dialog fail the
// test instead of hanging it.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "fixtures/ModalAnswer.h"
#include "fixtures/TempTree.h"
#include "settings/SettingsTestSupport.h"
#include "ui/dialogs/frmOptions.h"
#include "ui/settings/QtMyMdl.h"

namespace optionstest {

// A settings file as a save writes it, from the nine values (the rows of the key table).
struct FileValues {
  int byteMin = 0;
  int byteMax = 0;
  std::string sizeMin;
  std::string sizeMax;
  int readOnly = 0;
  int hidden = 0;
  int system = 1;
  std::string nodir;
  std::string noname;

  std::string Bytes() const {
    using Keys = engine::SettingKeys;
    return settings_test::FileWith({{Keys::kByteMin, byteMin},
                                    {Keys::kByteMax, byteMax},
                                    {Keys::kSizeMin, sizeMin},
                                    {Keys::kSizeMax, sizeMax},
                                    {Keys::kFlrReadOnly, readOnly},
                                    {Keys::kFlrHidden, hidden},
                                    {Keys::kFlrSystem, system},
                                    {Keys::kNoDir, nodir},
                                    {Keys::kNoName, noname}});
  }
};

// --- The user's input, to whatever window is active ---
inline void ClickOn(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
// Leaves the box with the focus by Tab, as the user does.
inline void PressTab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
// Clicks into the box, selects its text and types text over it (ASCII through the keyboard,
// anything else through the input method, as a Japanese user's entry arrives).
inline void TypeOver(QLineEdit* edit, const QString& text) {
  ClickOn(edit);
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Backspace);
  bool ascii = true;
  for (QChar c : text) ascii = ascii && c.unicode() < 0x80;
  if (ascii) {
    QTest::keyClicks(edit, text);
  } else {
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(edit, &commit);
  }
}
// Opens the unit box's list with a click and clicks the item.
inline void PickUnit(QComboBox* combo, int index) {
  ClickOn(combo);
  QAbstractItemView* view = combo->view();
  ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); })) << "the list did not open";
  // Items may be wider than the list shows them: aim inside the visible part. The pointer
  // moves over the item first, as the user's does, which makes it the list's current one.
  const QRect item = view->visualRect(view->model()->index(index, 0));
  const QPoint point(std::min(item.center().x(), view->viewport()->width() / 2), item.center().y());
  QTest::mouseMove(view->viewport(), point);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
  ASSERT_TRUE(QTest::qWaitFor([view] { return !view->isVisible(); })) << "the list stayed open";
  ASSERT_EQ(combo->currentIndex(), index);
}
// The name of the widget with the keyboard focus.
inline QString FocusName() {
  QWidget* focus = QApplication::focusWidget();
  return focus == nullptr ? QStringLiteral("(none)") : focus->objectName();
}

class OptionsFixture : public ::testing::Test {
 protected:
  OptionsFixture() {
    store.SetFailureSink([](const settings::SettingsFileFailure& failure) {
      ADD_FAILURE() << "settings file failure: " << failure.path << ": " << failure.reason;
    });
    owner.resize(640, 480);
    owner.show();
  }
  ~OptionsFixture() override { EXPECT_TRUE(fixtures::WaitForModalAnswers()); }

  // The program's start-up over a file holding values (or none: the first run).
  void StartUp(const FileValues* values) {
    if (values != nullptr) WriteFile(*values);
    store.RegisterOptionControls(*form);
    store.LoadSettings();
    form->SetMyMdl(&store);
  }
  void StartUp(const FileValues& values) { StartUp(&values); }

  void WriteFile(const FileValues& values) const {
    std::ofstream out(iniPath, std::ios::binary | std::ios::trunc);
    out << values.Bytes();
  }
  std::string FileBytes() const {
    std::ifstream in(iniPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Shows the dialog modally, as the options command does, and runs whileShown once it is on
  // screen and active. whileShown ends the showing (OK, キャンセル); returns exec()'s result.
  int Show(const std::function<void()>& whileShown) {
    bool ran = false;
    fixtures::AnswerNextModal([&](QWidget* dialog) {
      ASSERT_EQ(dialog, form) << "another dialog opened";
      ASSERT_TRUE(QTest::qWaitForWindowActive(form));
      ran = true;
      whileShown();
    });
    const int result = form->exec();
    EXPECT_TRUE(ran) << "the options dialog was not shown";
    return result;
  }

  // Picks folder in the real folder picker opened by clicking 追加.
  void AddExcludedFolderThroughPicker(const std::string& folder) {
    fixtures::AnswerNextModal([folder](QWidget* dialog) {
      auto* picker = qobject_cast<QFileDialog*>(dialog);
      ASSERT_NE(picker, nullptr) << "the folder picker did not open";
      picker->setDirectory(QString::fromStdString(folder));
      static_cast<QDialog*>(picker)->accept();
    });
    ClickOn(form->Command1());
    EXPECT_EQ(fixtures::PendingModalAnswers(), 0) << "the folder picker did not open";
  }

  static QColor Background(const QLineEdit* edit) { return edit->palette().color(QPalette::Base); }
  static QColor SystemColour(QPalette::ColorRole role) {
    return QApplication::palette().color(QPalette::Active, role);
  }
  QStringList ExcludedFolders() const {
    QStringList items;
    for (int i = 0; i < form->List1()->count(); ++i) items << form->List1()->item(i)->text();
    return items;
  }

  fixtures::ModalWatchdog watchdog;
  fixtures::TempTree tree;
  std::string iniPath = tree.Path("quillmo.ini");
  QWidget owner;                                      // stands in for the main window
  ui::frmOptions* form = new ui::frmOptions(&owner);  // owned by it, as OptionsForm is
  settings::QtMyMdl store{iniPath};
};

}  // namespace optionstest
