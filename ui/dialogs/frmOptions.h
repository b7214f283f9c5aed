// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options dialog: where the user edits the admission filters. The main window creates
// the one instance (OptionsForm) hidden at start-up, has the settings store register one
// option control per row of the key table (QtMyMdl::RegisterOptionControls asks WidgetFor for
// each row) and load the settings file into them, hands the store to the dialog with
// SetMyMdl, and shows the dialog modally with exec() from its options command.
//
// One option widget per setting, made in frmOptionsSetup.cpp from its row of the table
// (engine/SettingKeys.h): it carries the row's key in the dynamic property "Tag" and starts
// with the row's first-run value: both unit boxes on "なし", the system-folder box checked,
// everything else empty or unchecked.
//
// The dialog keeps no data of its own: its state is its controls' content. Every showing
// loads the settings file into them (and rebuilds the settings map); OK saves them to the
// file and the map, キャンセル loads the file again. The dialog asks for no close button;
// where a window manager draws one anyway, closing acts as キャンセル. Escape does nothing and
// Enter presses only the button that has the focus.
//
// While the user types, the dialog keeps the size range consistent: a size box is usable
// only with a unit, an emptied size box drops its unit, and a minimum above the maximum (or
// a maximum below the minimum) takes the other bound's unit and text when the user leaves
// it. The sizes are compared as LenientNumber (frmOptionsLenientNumber.h) reads them; what
// is typed is stored unchanged.
//
// Focus notifications: the checks on leaving a size box and the unit boxes' refresh run only
// for focus moves made by the user (Tab, a click, a shortcut), never for the dialog's own
// moves, and never while the dialog itself is changing its controls (activation, a unit
// change, a check, OK, キャンセル), in whatever order the toolkit delivers the events. So
// activation always ends with the file's values in the controls.
//
// The behaviour is in frmOptions.cpp, the controls and their places in frmOptionsSetup.cpp.
#include <QDialog>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/SettingKey.h"
#include "ui/settings/OptionWidgets.h"

class QCheckBox;
class QCloseEvent;
class QComboBox;
class QEvent;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QShowEvent;
class QTabBar;

namespace settings {
class QtMyMdl;
}

namespace ui {

class frmOptions : public QDialog, public settings::OptionWidgets {
  Q_OBJECT

 public:
  explicit frmOptions(QWidget* parent = nullptr);

  // The settings store the dialog loads from, saves to and picks folders with; not owned, and
  // it must outlive every showing. Without one, showing, OK and キャンセル move no values and
  // 追加 adds nothing.
  void SetMyMdl(settings::QtMyMdl* myMdl) { myMdl_ = myMdl; }
  settings::QtMyMdl* MyMdl() const { return myMdl_; }

  // size in bytes for the unit index cIdx: 1 unchanged, 2 times 1000, 3 times 1,000,000;
  // 0 for any other index ("なし", no selection). A product beyond a double's range is
  // infinity, which compares above every real size.
  static double FormatByte(double size, std::int16_t cIdx);

  // Empties, greys (button face) and disables each size box whose unit is "なし"; gives every
  // other one the window background and enables it. Minimum first, then maximum.
  void UpdateSizeFields();

  // The option widget of the setting; nullptr for a key the dialog has no control for.
  QWidget* WidgetFor(const engine::SettingKey& key) const override;

  // The option controls, by their names.
  QComboBox* Combo1() const { return combo1_; }  // unit of the minimum size
  QComboBox* Combo2() const { return combo2_; }  // unit of the maximum size
  QLineEdit* Text1() const { return text1_; }    // minimum size
  QLineEdit* Text2() const { return text2_; }    // maximum size
  QCheckBox* Check1() const { return check1_; }  // keep read-only folders out
  QCheckBox* Check2() const { return check2_; }  // keep hidden folders out
  QCheckBox* Check3() const { return check3_; }  // keep system folders out
  QListWidget* List1() const { return list1_; }  // excluded folders
  QLineEdit* Text3() const { return text3_; }    // name substrings
  QCheckBox* Check4() const { return check4_; }  // count a file with several names once
  QCheckBox* Check5() const { return check5_; }  // pass over what cannot be read
  QLineEdit* Text4() const { return text4_; }    // adds the history keeps of each top folder
  QLineEdit* Text5() const { return text5_; }    // the history's size limit in MB

  // The other controls.
  QWidget* Picture1(int index) const;  // the pages: 1 holds every editing control, 2 is empty
  QPushButton* cmdOK() const { return cmdOK_; }
  QPushButton* cmdCancel() const { return cmdCancel_; }
  QPushButton* Command1() const { return command1_; }  // 追加: add an excluded folder
  QPushButton* Command2() const { return command2_; }  // 削除: remove the selected one
  QTabBar* TabStrip1() const { return tabStrip1_; }    // outside the client area, unused
  QGroupBox* Frame1() const { return frame1_; }
  QLabel* Label(int number) const;  // Label1 .. Label7 (there is no Label6)

  static constexpr int kClientWidthTwips = 6930;
  static constexpr int kClientHeightTwips = 5415;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // frmOptionsSetup.cpp
  void SetupControls();
  void SetupFocusOrder();

  // frmOptions.cpp: the reactions.
  void Activate();
  void cmdOK_Click();
  void cmdCancel_Click();
  void Combo1_Click();
  void Combo2_Click();
  void Text1_LostFocus();
  void Text2_LostFocus();
  void Command1_Click();
  void Command2_Click();
  // Sets the unit box's index as the dialog's own handlers do: its unit-change handling runs
  // also when the index stays the same.
  void SetUnitIndex(QComboBox* combo, int index);
  bool Page1OnScreen() const;
  // Whether a focus change should reach the leave handlers: made by the user, and not while
  // the dialog is changing its own controls.
  bool IsUsersFocusMove(const QEvent* event) const;

  // Counts the dialog's own changes in progress (nested); see IsUsersFocusMove.
  int ownChanges_ = 0;
  class OwnChange;

  settings::QtMyMdl* myMdl_ = nullptr;

  // Each option widget under its setting's key, as SetupControls made them.
  std::vector<std::pair<std::string_view, QWidget*>> optionWidgets_;

  QWidget* picture1_[2] = {};
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
  QTabBar* tabStrip1_ = nullptr;
  QGroupBox* frame1_ = nullptr;
  QLabel* labels_[7] = {};  // Label1 .. Label7 at [number - 1]; [5] stays empty
  QComboBox* combo1_ = nullptr;
  QComboBox* combo2_ = nullptr;
  QLineEdit* text1_ = nullptr;
  QLineEdit* text2_ = nullptr;
  QCheckBox* check1_ = nullptr;
  QCheckBox* check2_ = nullptr;
  QCheckBox* check3_ = nullptr;
  QCheckBox* check4_ = nullptr;
  QCheckBox* check5_ = nullptr;
  QLineEdit* text4_ = nullptr;
  QLineEdit* text5_ = nullptr;
  QLabel* historyLabels_[2] = {};  // the captions of Text4 and Text5
  QListWidget* list1_ = nullptr;
  QPushButton* command1_ = nullptr;
  QPushButton* command2_ = nullptr;
  QLineEdit* text3_ = nullptr;
};

}  // namespace ui
