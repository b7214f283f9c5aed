// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The item store's key table: finds an item by its key without allocating per entry.
//
// Open addressing over a power-of-two array of (hash, item) slots, the slot index being the
// hash's low bits (std::hash of a string view mixes them well), probed linearly in the Robin
// Hood order: along a run, entries stand in the order of their home slots, an entry further
// from its home taking the place of one nearer to its own. A lookup compares the stored hash
// first and reads the item's key text only when the whole hash matches; a miss ends as soon
// as it meets an entry nearer its home than the key would be, so it touches a slot or two of
// one cache line even with the table seven eighths full (which keeps it small: a list of a
// whole subtree holds a hundred thousand entries and more). A removal shifts the run after
// the freed slot back by one, so no removed slot stays behind to slow later lookups.
//
// Keys are compared byte for byte: the table folds nothing. It holds pointers to items it
// does not own; an item's key must not change while it is filed.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

namespace engine {

// Item is any type with a std::string (or string view) member `key`.
template <typename Item, typename Hash = std::hash<std::string_view>>
class KeyTable {
 public:
  std::size_t Size() const { return size_; }
  std::size_t Capacity() const { return capacity_; }

  Item* Find(std::string_view key) const {
    if (size_ == 0) return nullptr;
    const std::uint64_t hash = Hash{}(key);
    std::size_t i = hash & Mask();
    for (std::size_t distance = 0;; ++distance, i = (i + 1) & Mask()) {
      const Slot& slot = slots_[i];
      if (slot.item == nullptr || DistanceAt(i) < distance) return nullptr;
      if (slot.hash == hash && std::string_view(slot.item->key) == key) return slot.item;
    }
  }

  // Files item under its key, unless an item has that key already: then nothing changes and
  // the answer is false. Growing may throw std::bad_alloc, leaving the table as it was.
  bool Insert(Item* item) {
    const std::uint64_t hash = Hash{}(std::string_view(item->key));
    if (size_ != 0) {
      std::size_t i = hash & Mask();
      for (std::size_t distance = 0;; ++distance, i = (i + 1) & Mask()) {
        const Slot& slot = slots_[i];
        if (slot.item == nullptr || DistanceAt(i) < distance) break;
        if (slot.hash == hash && std::string_view(slot.item->key) == std::string_view(item->key))
          return false;
      }
    }
    if ((size_ + 1) * 8 > capacity_ * 7) Rebuild(capacity_ == 0 ? kMinCapacity : capacity_ * 2);
    Place({hash, item});
    ++size_;
    return true;
  }

  // Takes the item out; false when it is not filed.
  bool Erase(const Item* item) {
    if (size_ == 0) return false;
    std::size_t i = Hash{}(std::string_view(item->key)) & Mask();
    for (std::size_t distance = 0; slots_[i].item != item; ++distance, i = (i + 1) & Mask()) {
      if (slots_[i].item == nullptr || DistanceAt(i) < distance) return false;
    }
    // The rest of the run moves back one slot, up to a free slot or an entry at its home.
    for (std::size_t next = (i + 1) & Mask(); slots_[next].item != nullptr && DistanceAt(next) != 0;
         next = (next + 1) & Mask()) {
      slots_[i] = slots_[next];
      i = next;
    }
    slots_[i] = {};
    --size_;
    return true;
  }

  // Empties the table and lets its memory go.
  void Clear() {
    slots_.reset();
    capacity_ = 0;
    size_ = 0;
  }

  // Files count items afresh in a table sized for them (whatever was filed goes):
  // forEach(file) calls file(item) for each, with distinct keys. After removing most entries
  // this is cheaper than removing them one by one. May throw std::bad_alloc, leaving the table
  // as it was.
  template <typename ForEach>
  void Refill(std::size_t count, const ForEach& forEach) {
    KeyTable fresh;
    if (count != 0) {
      std::size_t capacity = kMinCapacity;
      while (count * 8 > capacity * 7) capacity *= 2;
      fresh.Rebuild(capacity);
      forEach([&fresh](Item* item) {
        fresh.Place({Hash{}(std::string_view(item->key)), item});
        ++fresh.size_;
      });
    }
    *this = std::move(fresh);
  }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    Item* item = nullptr;  // nullptr: free
  };
  static constexpr std::size_t kMinCapacity = 16;

  std::size_t Mask() const { return capacity_ - 1; }

  // How far the entry in slot i stands from its home slot.
  std::size_t DistanceAt(std::size_t i) const { return (i - (slots_[i].hash & Mask())) & Mask(); }

  // Puts an entry whose key is not filed in its place, moving the ones it passes that stand
  // nearer their homes than it does further along; there must be a free slot.
  void Place(Slot entry) {
    std::size_t i = entry.hash & Mask();
    for (std::size_t distance = 0;; ++distance, i = (i + 1) & Mask()) {
      if (slots_[i].item == nullptr) {
        slots_[i] = entry;
        return;
      }
      const std::size_t theirs = DistanceAt(i);
      if (theirs < distance) {
        std::swap(slots_[i], entry);
        distance = theirs;
      }
    }
  }

  // Moves every entry into a new array of the capacity (a power of two); the stored hashes
  // place them, no key is read.
  void Rebuild(std::size_t capacity) {
    auto fresh = std::make_unique<Slot[]>(capacity);
    std::unique_ptr<Slot[]> old = std::exchange(slots_, std::move(fresh));
    const std::size_t oldCapacity = std::exchange(capacity_, capacity);
    for (std::size_t k = 0; k < oldCapacity; ++k)
      if (old[k].item != nullptr) Place(old[k]);
  }

  std::unique_ptr<Slot[]> slots_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
};

}  // namespace engine
