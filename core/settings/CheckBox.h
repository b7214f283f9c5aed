// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A check box among the option controls. Its value: 0 unchecked, 1 checked, 2 grayed (which
// only a settings file can bring; the user's clicks give 0 and 1).
#include "settings/OptionControl.h"

namespace settings {

class CheckBox : public OptionControl {
 public:
  static constexpr int kHighestValue = 2;

  virtual int Value() const = 0;
  virtual void SetValue(int value) = 0;

  engine::SettingValue CurrentValue() const final;
  void TakeValue(const engine::SettingValue& value) final;
};

}  // namespace settings
