// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options dialog's nine option widgets, as the settings store takes them: the dialog
// (ui::frmOptions) implements this, and QtMyMdl::RegisterOptionControls wraps each widget in
// its option control. Each widget carries its settings key in the dynamic property "Tag".
// So the store knows the widgets, not the dialog.
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;

namespace settings {

class OptionWidgets {
 public:
  virtual QComboBox* Combo1() const = 0;   // unit of the minimum size, byte_min
  virtual QComboBox* Combo2() const = 0;   // unit of the maximum size, byte_max
  virtual QLineEdit* Text1() const = 0;    // minimum size, size_min
  virtual QLineEdit* Text2() const = 0;    // maximum size, size_max
  virtual QCheckBox* Check1() const = 0;   // keep read-only folders out, flr_readonly
  virtual QCheckBox* Check2() const = 0;   // keep hidden folders out, flr_hidden
  virtual QCheckBox* Check3() const = 0;   // keep system folders out, flr_system
  virtual QListWidget* List1() const = 0;  // excluded folders, nodir
  virtual QLineEdit* Text3() const = 0;    // name substrings, noname

 protected:
  ~OptionWidgets() = default;
};

}  // namespace settings
