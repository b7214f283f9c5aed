// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One setting of the admission filters: its key in quillmo.ini and in the settings map, its
// kind, and the value a first run starts with. The table of them all is SettingKeys; whoever
// needs a key (the settings store, the options dialog, the engine's filters, the benchmarks,
// the tests) takes it from there.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Settings.h"

namespace engine {

struct SettingKey {
  // The option control that holds the setting, and so the form of its value: a unit index
  // (-1 to 3) and a check value (0 to 2) are numbers; a size text, the excluded folders (each
  // ended by kFolderEnd) and the name substrings (separated by kNameSeparator) are texts.
  enum class Kind { kUnit, kSizeText, kCheck, kFolderList, kNameList };

  static constexpr char kFolderEnd = '|';
  static constexpr char kNameSeparator = ',';

  std::string_view name;
  Kind kind;
  std::int64_t defaultNumber = 0;  // a number setting's first-run value; a text starts empty
  // Written by the first run. The designed settings are; a setting added beyond them is not,
  // so the first run's file keeps its designed bytes: its record comes after the designed
  // ones with the first save, and until then its absence means its first-run value.
  bool inFirstRunFile = true;

  constexpr bool HoldsNumber() const { return kind == Kind::kUnit || kind == Kind::kCheck; }
  // What a first run writes for the setting.
  SettingValue DefaultValue() const {
    return HoldsNumber() ? SettingValue(defaultNumber) : SettingValue(std::string());
  }
  // The value that lets every folder through: no unit, unchecked, no text.
  SettingValue OffValue() const {
    return HoldsNumber() ? SettingValue(std::int64_t{0}) : SettingValue(std::string());
  }
};

}  // namespace engine
