// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A unit box among the option controls: a drop-down list of "なし", "Byte", "KB", "MB".
// Its index is the selection, 0 to 3, or -1 for no selection. SetIndex must notify the
// options dialog exactly as a choice by the user does, because the dialog keeps its size box
// in step with the unit through that notification.
#include "settings/OptionControl.h"

namespace settings {

class UnitBox : public OptionControl {
 public:
  static constexpr int kNoSelection = -1;
  static constexpr int kHighestIndex = 3;

  virtual int Index() const = 0;
  virtual void SetIndex(int index) = 0;

  engine::SettingValue CurrentValue() const final;
  engine::SettingValue ValueToSave() final;
  void TakeValue(const engine::SettingValue& value) final;
};

}  // namespace settings
