// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the settings tests: the first-run file, reading and writing files whole, and
// reading values out of the settings map.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/Settings.h"

namespace settings_test {

// The nine lines a first run writes, byte for byte.
inline const std::string kDefaultFile =
    "\"byte_min\",0\r\n"
    "\"byte_max\",0\r\n"
    "\"size_min\",\"\"\r\n"
    "\"size_max\",\"\"\r\n"
    "\"flr_readonly\",0\r\n"
    "\"flr_hidden\",0\r\n"
    "\"flr_system\",1\r\n"
    "\"nodir\",\"\"\r\n"
    "\"noname\",\"\"\r\n";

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

}  // namespace settings_test
