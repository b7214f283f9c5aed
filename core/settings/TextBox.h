// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A single-line text box among the option controls (the size boxes, the name substrings).
#include <string>

#include "settings/OptionControl.h"

namespace settings {

class TextBox : public OptionControl {
 public:
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual void SetEnabled(bool enabled) = 0;

  engine::SettingValue CurrentValue() const final { return Text(); }
  // Enables the box (a size box may be disabled without a unit) and shows the value's text.
  void TakeValue(const engine::SettingValue& value) final;
};

}  // namespace settings
