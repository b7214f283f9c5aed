// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A unit index or a check value read from the file: a whole number from low to high, or
// nothing, so that the control keeps what it holds.
#include <cstdint>
#include <optional>

#include "engine/SettingValues.h"

namespace settings {

inline std::optional<int> WholeNumberInRange(const engine::SettingValue& value, int low, int high) {
  std::optional<std::int64_t> number = engine::WholeNumberOf(value);
  if (!number || *number < low || *number > high) return std::nullopt;
  return static_cast<int>(*number);
}

}  // namespace settings
