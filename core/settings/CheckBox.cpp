// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/CheckBox.h"

#include <cstdint>

#include "settings/WholeNumberInRange.h"

namespace settings {

// Passes the check state to the settings map as a 64-bit integer, and back only when
// WholeNumberInRange yields a number.
engine::SettingValue CheckBox::CurrentValue() const { return std::int64_t{Value()}; }

void CheckBox::TakeValue(const engine::SettingValue& value) {
  if (auto checkValue = WholeNumberInRange(value, 0, kHighestValue)) SetValue(*checkValue);
}

}  // namespace settings
