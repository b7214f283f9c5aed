// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table of the settings of an add (the admission filters, how sizes are counted, what an
// unreadable folder does), in the order of their records in quillmo.ini.
// It drives the settings store: the store registers one option control per row, in this
// order, and takes each setting's first-run value from here; the options dialog offers one
// control per row; the tests build their files from it. Adding a setting is adding a row
// here, its control in the options dialog, and its use (the engine's filter).
//
// The names are the file's own texts: renaming one would make every existing file lose that
// setting.
#include <array>
#include <cstddef>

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
  // Beyond the nine records of a first run's file, so that file keeps its bytes; a file
  // without the record takes the value given here.
  // A file with several names (hard links) counts once in each folder's size.
  static constexpr SettingKey kLinksOnce{"links_once", Kind::kCheck, 1, /*inFirstRunFile=*/false};
  // A folder that cannot be read, or vanished, during an add is passed over and reported at
  // the end, instead of ending the add.
  static constexpr SettingKey kGoOnUnreadable{"skip_unreadable", Kind::kCheck, 0,
                                              /*inFirstRunFile=*/false};

  // How much the history of adds keeps: the last adds of each top folder, and the size of the
  // whole history in megabytes (1,000,000 bytes). Texts holding a number; an empty or unusable
  // text means the default (kDefaultHistoryAdds, kDefaultHistoryMegabytes).
  static constexpr SettingKey kHistoryAdds{"history_adds", Kind::kSizeText, 0,
                                           /*inFirstRunFile=*/false};
  static constexpr SettingKey kHistoryMegabytes{"history_mb", Kind::kSizeText, 0,
                                                /*inFirstRunFile=*/false};
  static constexpr int kDefaultHistoryAdds = 10;
  static constexpr int kDefaultHistoryMegabytes = 200;

  static constexpr std::array<SettingKey, 13> kAll = {
      kByteMin, kByteMax, kSizeMin,   kSizeMax,        kFlrReadOnly, kFlrHidden,       kFlrSystem,
      kNoDir,   kNoName,  kLinksOnce, kGoOnUnreadable, kHistoryAdds, kHistoryMegabytes};
};

// Every key is named, and no two are alike (letter case aside, as the map and the file match
// them): a row copied without renaming it fails the build here.
constexpr bool KeysAreDistinct(const auto& keys) {
  auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  auto same = [&](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
  };
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].name.empty()) return false;
    for (std::size_t j = i + 1; j < keys.size(); ++j) {
      if (same(keys[i].name, keys[j].name)) return false;
    }
  }
  return true;
}
static_assert(KeysAreDistinct(SettingKeys::kAll), "a settings key is empty or used twice");

}  // namespace engine
