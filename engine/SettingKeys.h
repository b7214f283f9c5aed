// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table of the admission filters' settings, in the order of their records in quillmo.ini
// (the order the options dialog registers its controls in). The names are the file's own
// texts: renaming one would make every existing file lose that setting.
#include <array>

#include "engine/SettingKey.h"

namespace engine {

struct SettingKeys {
  using Kind = SettingKey::Kind;
  static constexpr SettingKey kByteMin{"byte_min", Kind::kUnit, 0};   // unit of the minimum size
  static constexpr SettingKey kByteMax{"byte_max", Kind::kUnit, 0};   // unit of the maximum size
  static constexpr SettingKey kSizeMin{"size_min", Kind::kSizeText};  // minimum size
  static constexpr SettingKey kSizeMax{"size_max", Kind::kSizeText};  // maximum size
  static constexpr SettingKey kFlrReadOnly{"flr_readonly", Kind::kCheck,
                                           0};  // keep read-only folders out
  static constexpr SettingKey kFlrHidden{"flr_hidden", Kind::kCheck, 0};  // keep hidden folders out
  static constexpr SettingKey kFlrSystem{"flr_system", Kind::kCheck, 1};  // keep system folders out
  static constexpr SettingKey kNoDir{"nodir", Kind::kFolderList};         // excluded folders
  static constexpr SettingKey kNoName{"noname", Kind::kNameList};         // name substrings

  static constexpr std::array<SettingKey, 9> kAll = {kByteMin,   kByteMax,     kSizeMin,
                                                     kSizeMax,   kFlrReadOnly, kFlrHidden,
                                                     kFlrSystem, kNoDir,       kNoName};
};

}  // namespace engine
