// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings map: an ordered map from key to value, keys matched without regard to letter
// case, a value being a whole number or a text. The settings store (settings/) fills it and
// replaces it as a whole; the engine only reads it, and keeps what it parsed from it only while
// the map's revision stays the same.
//
// The entries keep their order in a vector; an index from the key (letter case folded) to its
// place makes Set and Find take constant time, so a file of many records loads in one pass.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using SettingValue = std::variant<std::int64_t, std::string>;

// Keys are ASCII; letter case is ignored for A-Z only.
bool SettingKeyEquals(std::string_view a, std::string_view b);

// A hash that agrees with SettingKeyEquals: keys equal without regard to case hash alike.
// Transparent, so a lookup by std::string_view needs no copy of the key.
struct SettingKeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const noexcept;
};
struct SettingKeyEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept {
    return SettingKeyEquals(a, b);
  }
};

class Settings {
 public:
  Settings() = default;
  Settings(const Settings&) = default;
  Settings& operator=(const Settings&) = default;
  // A map moved from is left empty, and so under a revision of its own.
  Settings(Settings&& other) noexcept;
  Settings& operator=(Settings&& other) noexcept;

  // Appends the pair; a key already present (in any letter case) keeps its place and takes
  // the new value.
  void Set(std::string_view key, SettingValue value);
  // Room for that many entries, so a load that knows its count grows the map once.
  void Reserve(std::size_t entries);
  // nullptr when the map lacks the key.
  const SettingValue* Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  std::size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  const std::vector<std::pair<std::string, SettingValue>>& Entries() const { return entries_; }
  // Two maps of the same revision hold the same entries: every change takes a revision no map
  // had before (in this process), and a copy takes the revision of what it copies. What is
  // worked out from a map stands while the map at hand has the revision it was worked out at.
  std::uint64_t Revision() const { return revision_; }

 private:
  static std::uint64_t NewRevision();

  std::vector<std::pair<std::string, SettingValue>> entries_;
  // The key as first set (its spelling in entries_) to its place in entries_.
  std::unordered_map<std::string, std::size_t, SettingKeyHash, SettingKeyEqual> places_;
  std::uint64_t revision_ = NewRevision();
};

}  // namespace engine
