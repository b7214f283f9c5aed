// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/OptionControls.h"

#include "engine/Settings.h"

namespace settings {

// Keeps the controls in a vector searched from the front, and Add refuses a taken key through Find
// itself, so both agree on which keys are equal.
bool OptionControls::Add(std::string key, OptionControl& control) {
  if (key.empty() || Find(key) != nullptr) return false;
  entries_.emplace_back(std::move(key), &control);
  return true;
}

OptionControl* OptionControls::Find(std::string_view key) const {
  for (const auto& [filedKey, control] : entries_) {
    if (engine::SettingKeyEquals(filedKey, key)) return control;
  }
  return nullptr;
}

}  // namespace settings
