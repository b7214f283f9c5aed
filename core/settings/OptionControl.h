// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One option control of the options dialog, as the settings store sees it: something that
// holds one setting. Which setting is the store's business: it files each control under the
// key of the table's row it was given for (MyMdl::RegisterOptionControls). The four kinds
// (TextBox, UnitBox, CheckBox, FolderListBox) derive from it and say how their content
// becomes a value of the settings map and back; the Qt adapters in settings/qt implement
// them over the real widgets, tests over small fakes.
#include "engine/Settings.h"

namespace settings {

class OptionControl {
 public:
  virtual ~OptionControl() = default;

  // The control's value as the file stores it, the control left as it is (a unit box
  // without a selection reads as 0).
  virtual engine::SettingValue CurrentValue() const = 0;
  // The value a save writes. A unit box without a selection is set to 0 ("なし") first, as
  // the save has always done; every other kind gives its CurrentValue.
  virtual engine::SettingValue ValueToSave() { return CurrentValue(); }
  // Takes a value read from the file. A value the control cannot hold (a unit index outside
  // -1 to 3, a check value outside 0 to 2, a text that is no whole number for either) leaves
  // it as it was.
  virtual void TakeValue(const engine::SettingValue& value) = 0;
};

}  // namespace settings
