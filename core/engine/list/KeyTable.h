// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The item store's key table: finds an item by its key without allocating per entry.
//
// Open addressing with linear probing over a power-of-two array of (hash, item) slots. A
// lookup compares the stored hash first and reads the item's key text only when the whole
// hash matches, so a miss touches the slots alone, and at the load kept here (at most three
// quarters) most misses end at the first or second slot of one cache line. The slot index is
// the hash's low bits, so the hash must mix its low bits well (std::hash of a string view
// does). Removal shifts the entries after the freed slot back (no tombstones), so lookups
// never slow down however many entries come and go.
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
    for (std::size_t i = hash & Mask();; i = (i + 1) & Mask()) {
      const Slot& slot = slots_[i];
      if (slot.item == nullptr) return nullptr;
      if (slot.hash == hash && std::string_view(slot.item->key) == key) return slot.item;
    }
  }

  // Files item under its key, unless an item has that key already: then nothing changes and
  // the answer is false. Growing may throw std::bad_alloc, leaving the table as it was.
  bool Insert(Item* item) {
    const std::uint64_t hash = Hash{}(std::string_view(item->key));
    std::size_t i = 0;
    if (capacity_ != 0) {
      for (i = hash & Mask(); slots_[i].item != nullptr; i = (i + 1) & Mask()) {
        const Slot& slot = slots_[i];
        if (slot.hash == hash && std::string_view(slot.item->key) == std::string_view(item->key))
          return false;
      }
    }
    if ((size_ + 1) * 4 > capacity_ * 3) {  // at most three quarters full
      Rebuild(capacity_ == 0 ? kMinCapacity : capacity_ * 2);
      i = FreeSlotFor(hash);
    }
    slots_[i] = {hash, item};
    ++size_;
    return true;
  }

  // Takes the item out; false when it is not filed.
  bool Erase(const Item* item) {
    if (size_ == 0) return false;
    const std::uint64_t hash = Hash{}(std::string_view(item->key));
    std::size_t gap = hash & Mask();
    for (;; gap = (gap + 1) & Mask()) {
      if (slots_[gap].item == nullptr) return false;
      if (slots_[gap].item == item) break;
    }
    // Backward shift: every later entry of the run that may stand in the gap (its home is not
    // between the gap and itself) moves into it, and its own slot becomes the gap.
    for (std::size_t j = (gap + 1) & Mask(); slots_[j].item != nullptr; j = (j + 1) & Mask()) {
      const std::size_t home = slots_[j].hash & Mask();
      if (((j - home) & Mask()) >= ((j - gap) & Mask())) {
        slots_[gap] = slots_[j];
        gap = j;
      }
    }
    slots_[gap] = {};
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
      while (count * 4 > capacity * 3) capacity *= 2;
      fresh.Rebuild(capacity);
      forEach([&fresh](Item* item) {
        const std::uint64_t hash = Hash{}(std::string_view(item->key));
        fresh.slots_[fresh.FreeSlotFor(hash)] = {hash, item};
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

  std::size_t FreeSlotFor(std::uint64_t hash) const {
    std::size_t i = hash & Mask();
    while (slots_[i].item != nullptr) i = (i + 1) & Mask();
    return i;
  }

  // Moves every entry into a new array of the capacity (a power of two); the stored hashes
  // place them, no key is read.
  void Rebuild(std::size_t capacity) {
    auto fresh = std::make_unique<Slot[]>(capacity);
    std::unique_ptr<Slot[]> old = std::exchange(slots_, std::move(fresh));
    const std::size_t oldCapacity = std::exchange(capacity_, capacity);
    for (std::size_t k = 0; k < oldCapacity; ++k)
      if (old[k].item != nullptr) slots_[FreeSlotFor(old[k].hash)] = old[k];
  }

  std::unique_ptr<Slot[]> slots_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
};

}  // namespace engine
