// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options dialog's option widgets, as the settings store takes them: one widget per row
// of the key table (engine/SettingKeys.h), asked for by the row. The dialog (ui::frmOptions)
// implements this, and QtMyMdl::RegisterOptionControls wraps each widget in the option
// control of its row's kind: a QComboBox for a unit, a QCheckBox for a check, a QListWidget
// for the excluded folders, a QLineEdit for a size or the name substrings. So the store knows
// the widgets, not the dialog, and the dialog knows no order of registration.
#include "engine/SettingKey.h"

class QWidget;

namespace settings {

class OptionWidgets {
 public:
  // The widget that holds the setting; nullptr when the dialog has none for it.
  virtual QWidget* WidgetFor(const engine::SettingKey& key) const = 0;

 protected:
  ~OptionWidgets() = default;
};

}  // namespace settings
