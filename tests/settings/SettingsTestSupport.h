// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the settings tests: the files a save writes, built from the key table, reading
// and writing files whole, and reading values out of the settings map.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/SettingKey.h"
#include "engine/SettingKeys.h"
#include "engine/Settings.h"
#include "settings/SettingsFile.h"

namespace settings_test {

// One setting's value other than its first-run value.
struct Changed {
  engine::SettingKey key;
  engine::SettingValue value;
};

// The file a save writes when the settings hold the changed values and every other row of
// the key table its first-run value: one record per row, in the table's order. The format
// itself is pinned byte for byte, independently of this, in SettingsFileTest.
inline std::string FileWith(std::initializer_list<Changed> changed = {}) {
  std::vector<settings::SettingsRecord> records;
  for (const engine::SettingKey& key : engine::SettingKeys::kAll) {
    engine::SettingValue value = key.DefaultValue();
    for (const Changed& c : changed) {
      if (c.key.name == key.name) value = c.value;
    }
    records.push_back({std::string(key.name), std::move(value)});
  }
  return settings::FormatSettingsFile(records);
}

// The file a first run writes: the rows a first run writes, each with its first-run value.
inline std::string FirstRunFile() {
  std::vector<settings::SettingsRecord> records;
  for (const engine::SettingKey& key : engine::SettingKeys::kAll) {
    if (key.inFirstRunFile) records.push_back({std::string(key.name), key.DefaultValue()});
  }
  return settings::FormatSettingsFile(records);
}
inline const std::string kDefaultFile = FirstRunFile();

inline const std::string kUtf8Bom = "\xEF\xBB\xBF";

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  ASSERT_TRUE(out.good()) << path;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The value as the file would show it: 42 for a number, "text" in quotes for a text, and
// <missing> when the map lacks the key, so expectations read like the file.
inline std::string Shown(const engine::Settings& map, const std::string& key) {
  const engine::SettingValue* value = map.Find(key);
  if (value == nullptr) return "<missing>";
  if (const auto* number = std::get_if<std::int64_t>(value)) return std::to_string(*number);
  return "\"" + std::get<std::string>(*value) + "\"";
}

// Every entry in map order, as key=value lines.
inline std::string Listing(const engine::Settings& map) {
  std::ostringstream out;
  for (const auto& [key, value] : map.Entries()) out << key << '=' << Shown(map, key) << '\n';
  return out.str();
}

// The settings map a first run loads, as Listing shows it.
inline std::string DefaultListing() {
  engine::Settings map;
  for (const engine::SettingKey& key : engine::SettingKeys::kAll)
    map.Set(key.name, key.DefaultValue());
  return Listing(map);
}

// What a load adds to the map for the settings beyond the designed ones that the file does not
// hold: their first-run values, as Listing shows them (empty while the table has none).
inline std::string BeyondDesignListing() {
  engine::Settings map;
  for (const engine::SettingKey& key : engine::SettingKeys::kAll)
    if (!key.inFirstRunFile) map.Set(key.name, key.DefaultValue());
  return Listing(map);
}
inline std::size_t BeyondDesignCount() {
  std::size_t count = 0;
  for (const engine::SettingKey& key : engine::SettingKeys::kAll) count += !key.inFirstRunFile;
  return count;
}

}  // namespace settings_test
