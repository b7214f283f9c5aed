// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Settings.h"

#include <atomic>

namespace engine {

namespace {

// Keeps settings in the order first set, with a hash index from key to position. Hashing and
// comparison both fold through this function, so keys the index must treat as equal land together.
// Setting a value or moving a map away draws a fresh revision.
char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool SettingKeyEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

std::size_t SettingKeyHash::operator()(std::string_view key) const noexcept {
  // FNV-1a over the folded bytes: keys are short, and this needs no folded copy.
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : key) {
    // Through unsigned char, a byte above 127 is not sign-extended into the hash's upper bits.
    hash ^= static_cast<unsigned char>(FoldCase(c));
    hash *= 1099511628211ull;
  }
  return static_cast<std::size_t>(hash);
}

std::uint64_t Settings::NewRevision() {
  // Maps may be made on any thread (a settings file loaded in the background, say).
  static std::atomic<std::uint64_t> last{0};
  // Relaxed order is enough: the atomic increment alone makes each number distinct.
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

Settings::Settings(Settings&& other) noexcept
    : entries_(std::move(other.entries_)),
      places_(std::move(other.places_)),
      revision_(other.revision_) {
  // A moved-from container's contents are unspecified, so both are cleared to keep index and
  // entries in step.
  other.entries_.clear();
  other.places_.clear();
  other.revision_ = NewRevision();
}

Settings& Settings::operator=(Settings&& other) noexcept {
  // Without this, a self-move would clear the map.
  if (this == &other) return *this;
  entries_ = std::move(other.entries_);
  places_ = std::move(other.places_);
  revision_ = other.revision_;
  other.entries_.clear();
  other.places_.clear();
  other.revision_ = NewRevision();
  return *this;
}

void Settings::Set(std::string_view key, SettingValue value) {
  revision_ = NewRevision();
  if (auto found = places_.find(key); found != places_.end()) {
    entries_[found->second].second = std::move(value);
    return;
  }
  entries_.emplace_back(std::string(key), std::move(value));
  // Positions, unlike pointers, survive the vector's growth; the third distinct key gets 2.
  places_.emplace(entries_.back().first, entries_.size() - 1);
}

void Settings::Reserve(std::size_t entries) {
  entries_.reserve(entries);
  places_.reserve(entries);
}

const SettingValue* Settings::Find(std::string_view key) const {
  auto found = places_.find(key);
  // The pointer goes stale once a later Set reallocates the entries.
  return found == places_.end() ? nullptr : &entries_[found->second].second;
}

}  // namespace engine
