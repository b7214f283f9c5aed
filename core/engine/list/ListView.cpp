// SPDX-License-Identifier: GPL-3.0-or-later
// The folder list's item store. See ListView.h for the contract; the notes here are about
// keeping every operation cheap on very long lists and the observer's view consistent.
#include "engine/list/ListView.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>

namespace engine {

const std::string ListItem::kNoText;

void ListItem::SetSubItem2(std::string text) {
  if (!rare_ && text.empty()) return;
  if (!rare_) rare_ = std::make_unique<RareTexts>();
  rare_->subItem2 = std::move(text);
}

void ListItem::SetSubItem3(std::string text) {
  if (text.empty())
    change_.reset();
  else if (change_)
    *change_ = std::move(text);
  else
    change_ = std::make_unique<std::string>(std::move(text));
}

void ListItem::SetSizeNote(std::string text) {
  if (!rare_ && text.empty()) return;
  if (!rare_) rare_ = std::make_unique<RareTexts>();
  rare_->sizeNote = std::move(text);
}

const std::string& ColumnText(const ListItem& item, int column) {
  switch (column) {
    case 1:
      return item.subItem1;
    case 2:
      return item.subItem2IsKey ? item.key : item.SubItem2();
    case 3:
      return item.SubItem3();
    default:
      return item.text;
  }
}

ListView::ListView() = default;

ListView::~ListView() {
  TellAlways([](ListViewObserver& o) { o.StoreDestroyed(); });
}

const ListItem& ListView::Item(int position) const {
  if (position < 1 || position > Count())
    throw std::out_of_range("list position " + std::to_string(position) + " is outside 1.." +
                            std::to_string(Count()));
  return *items_[static_cast<std::size_t>(position - 1)];
}

ListItem& ListView::At(int position) {
  return const_cast<ListItem&>(static_cast<const ListView&>(*this).Item(position));
}

const ListItem* ListView::Find(std::string_view key) const { return byKey_.Find(key); }

const ListItem& ListView::Item(std::string_view key) const {
  const ListItem* item = Find(key);
  if (item == nullptr)
    throw std::out_of_range("no list item has the key \"" + std::string(key) + "\"");
  return *item;
}

int ListView::SortedInsertPosition(const std::string& text) const {
  // After every item that compares equal, as if appended and then sorted stably.
  const auto place =
      sortOrder_ == 0
          ? std::upper_bound(items_.begin(), items_.end(), text,
                             [this](const std::string& t, const std::unique_ptr<ListItem>& item) {
                               return CompareListTexts(t, ColumnText(*item, sortKey_)) < 0;
                             })
          : std::upper_bound(items_.begin(), items_.end(), text,
                             [this](const std::string& t, const std::unique_ptr<ListItem>& item) {
                               return CompareListTexts(ColumnText(*item, sortKey_), t) < 0;
                             });
  return static_cast<int>(place - items_.begin()) + 1;
}

int ListView::Add(const std::string& key, const std::string& text) {
  return Add(key, text, {}, {});
}

int ListView::Add(const std::string& key, std::string text, std::string subItem1,
                  std::string subItem2, const platform::FolderIdentity& identity,
                  std::string sizeNote) {
  auto item = std::make_unique<ListItem>();
  item->key = key;
  // One lookup of the key table, filing the item as it checks the key is free: an add of a
  // whole subtree files every folder this way.
  ListItem* raw = item.get();
  if (!byKey_.Insert(raw))
    throw std::invalid_argument("the list already has an item with the key \"" + key + "\"");
  int position = 0;
  try {
    item->text = std::move(text);
    // Placed as an item without sub-items would be: under a sub-item key, as the empty text.
    static const std::string kNoText;
    position = sorted_ ? SortedInsertPosition(sortKey_ == 0 ? item->text : kNoText) : Count() + 1;
    item->subItem1 = std::move(subItem1);
    if (subItem2 == item->key) {
      item->subItem2IsKey = true;
    } else {
      item->SetSubItem2(std::move(subItem2));
    }
    item->identity = identity;
    item->SetSizeNote(std::move(sizeNote));

    Tell([&](ListViewObserver& o) { o.ItemsAboutToBeInserted(position, position); });
    items_.insert(items_.begin() + (position - 1), std::move(item));
  } catch (...) {
    byKey_.Erase(raw);  // the key table never names an item not held
    throw;
  }
  if (focused_ >= position) ++focused_;
  Tell([&](ListViewObserver& o) { o.ItemsInserted(); });
  return position;
}

bool ListView::SetChangeTextOf(std::string_view key, std::string text) {
  ListItem* item = byKey_.Find(key);
  if (item == nullptr) return false;
  item->SetSubItem3(std::move(text));
  return true;
}

void ListView::SetText(int position, const std::string& text) {
  At(position).text = text;
  Tell([&](ListViewObserver& o) { o.ItemChanged(position); });
}

void ListView::SetSubItem(int position, int index, const std::string& text) {
  if (index < 1 || index > 3)
    throw std::out_of_range("sub-item index " + std::to_string(index) + " is not 1, 2 or 3");
  ListItem& item = At(position);
  if (index == 1) {
    item.subItem1 = text;
  } else if (index == 2) {
    // As Add does: a column 3 that is the key is not kept twice.
    const bool isKey = text == item.key;
    item.SetSubItem2(isKey ? std::string() : text);
    item.subItem2IsKey = isKey;
  } else {
    item.SetSubItem3(text);
  }
  Tell([&](ListViewObserver& o) { o.ItemChanged(position); });
}

void ListView::SetSelected(int position, bool selected) {
  ListItem& item = At(position);
  if (item.selected == selected) return;
  item.selected = selected;
  selectedCount_ += selected ? 1 : -1;
  Tell([&](ListViewObserver& o) { o.SelectionChanged(position, position); });
}

void ListView::SetRangeSelected(int first, int last, bool selected) {
  if (first > last) return;
  if (first < 1 || last > Count())
    throw std::out_of_range("list positions " + std::to_string(first) + ".." +
                            std::to_string(last) + " are outside 1.." + std::to_string(Count()));
  bool changed = false;
  for (int p = first; p <= last; ++p) {
    ListItem& item = *items_[static_cast<std::size_t>(p - 1)];
    if (item.selected == selected) continue;
    item.selected = selected;
    selectedCount_ += selected ? 1 : -1;
    changed = true;
  }
  if (changed) Tell([&](ListViewObserver& o) { o.SelectionChanged(first, last); });
}

void ListView::SetAllSelected(bool selected) {
  if (selectedCount_ == (selected ? Count() : 0)) return;  // nothing would change
  SetRangeSelected(1, Count(), selected);
}

void ListView::Remove(int position) {
  const ListItem& item = Item(position);  // validates before anyone is told
  Tell([&](ListViewObserver& o) { o.ItemsAboutToBeRemoved(position, position); });
  if (item.selected) --selectedCount_;
  byKey_.Erase(&item);
  items_.erase(items_.begin() + (position - 1));
  // The observer may have moved the focus while it was told (a view moves its current row off
  // the row going away), so the adjustment uses the focus as it is now.
  if (focused_ == position)
    focused_ = 0;
  else if (focused_ > position)
    --focused_;
  Tell([&](ListViewObserver& o) { o.ItemsRemoved(); });
}

std::size_t ListView::RemoveIf(const std::function<bool(const ListItem&)>& remove) {
  // Ask first, change afterwards: the observer must be told before anything changes, and it
  // is told only when something goes.
  std::vector<bool> doomed(items_.size());
  std::size_t count = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (remove(*items_[i])) {
      doomed[i] = true;
      ++count;
    }
  }
  if (count == 0) return 0;

  Tell([&](ListViewObserver& o) { o.AboutToReset(); });
  // Most entries going: the key table is filled afresh with the rest (sized for them), which
  // reads fewer keys than taking the doomed out one by one. Should that table not be had, they
  // are taken out one by one, which needs no memory.
  bool refilled = false;
  if (count > items_.size() - count) {
    try {
      byKey_.Refill(items_.size() - count, [&](const auto& file) {
        for (std::size_t i = 0; i < items_.size(); ++i)
          if (!doomed[i]) file(items_[i].get());
      });
      refilled = true;
    } catch (const std::bad_alloc&) {
    }
  }
  std::size_t kept = 0;
  int newFocus = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (doomed[i]) {
      if (items_[i]->selected) --selectedCount_;
      if (!refilled) byKey_.Erase(items_[i].get());
      items_[i].reset();
      continue;
    }
    if (static_cast<int>(i) + 1 == focused_) newFocus = static_cast<int>(kept) + 1;
    if (kept != i) items_[kept] = std::move(items_[i]);
    ++kept;
  }
  items_.resize(kept);
  focused_ = newFocus;
  Tell([&](ListViewObserver& o) { o.Reset(); });
  return count;
}

void ListView::Clear() {
  Tell([&](ListViewObserver& o) { o.AboutToReset(); });
  byKey_.Clear();
  items_.clear();
  focused_ = 0;
  selectedCount_ = 0;
  Tell([&](ListViewObserver& o) { o.Reset(); });
}

int ListView::SelectedPosition() const {
  if (selectedCount_ == 0) return 0;
  if (focused_ >= 1 && focused_ <= Count() &&
      items_[static_cast<std::size_t>(focused_ - 1)]->selected)
    return focused_;
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->selected) return static_cast<int>(i) + 1;
  return 0;
}

const ListItem* ListView::SelectedItem() const {
  const int position = SelectedPosition();
  return position == 0 ? nullptr : items_[static_cast<std::size_t>(position - 1)].get();
}

void ListView::AddObserver(ListViewObserver* observer) {
  if (observer == nullptr || observer == observer_) return;
  if (std::find(followers_.begin(), followers_.end(), observer) == followers_.end())
    followers_.push_back(observer);
}

void ListView::RemoveObserver(ListViewObserver* observer) { std::erase(followers_, observer); }

void ListView::SetFocusedPosition(int position) {
  focused_ = (position >= 1 && position <= Count()) ? position : 0;
}

void ListView::SetFocus() {
  TellAlways([](ListViewObserver& o) { o.FocusRequested(); });
}

void ListView::BeginReset() {
  if (resetDepth_++ == 0) TellAlways([](ListViewObserver& o) { o.AboutToReset(); });
}

void ListView::EndReset() {
  if (resetDepth_ == 0) return;
  if (--resetDepth_ == 0) TellAlways([](ListViewObserver& o) { o.Reset(); });
}

bool ListView::InSortOrder() const {
  auto inOrder = [this](const ListItem& a, const ListItem& b) {
    const int c = CompareListTexts(ColumnText(a, sortKey_), ColumnText(b, sortKey_));
    return sortOrder_ == 0 ? c <= 0 : c >= 0;
  };
  for (std::size_t i = 1; i < items_.size(); ++i)
    if (!inOrder(*items_[i - 1], *items_[i])) return false;
  return true;
}

void ListView::SetSorted(bool sorted) {
  sorted_ = sorted;
  if (sorted_) Sort();
}

void ListView::SetSortKey(int key) {
  if (key < 0 || key >= kListColumnCount)
    throw std::invalid_argument("sort key " + std::to_string(key) + " is not 0 to 3");
  sortKey_ = key;
  if (sorted_) Sort();
}

void ListView::SetSortOrder(int order) {
  if (order != 0 && order != 1)
    throw std::invalid_argument("sort order " + std::to_string(order) + " is not 0 or 1");
  sortOrder_ = order;
  if (sorted_) Sort();
}

void ListView::Sort() {
  // A list already in order (sorted again by the same column, nothing added since) is found
  // so in one pass and left alone: a stable sort would not move anything.
  if (InSortOrder()) return;
  std::vector<int> order(items_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  StableOrder(order, sortKey_, sortOrder_, nullptr);
  Arrange(order);
}

void ListView::SortAgainBy(int key, int order, const std::function<void()>& beforeMoving) {
  if (key < 0 || key >= kListColumnCount)
    throw std::invalid_argument("sort key " + std::to_string(key) + " is not 0 to 3");
  if (order != 0 && order != 1)
    throw std::invalid_argument("sort order " + std::to_string(order) + " is not 0 or 1");
  const int oldKey = sortKey_;
  const int oldOrder = sortOrder_;
  sortKey_ = key;
  sortOrder_ = order;
  if (oldKey == key && InSortOrder()) {  // ties are equal under the old key too
    if (beforeMoving) beforeMoving();
    return;
  }
  std::vector<int> arranged(items_.size());
  for (std::size_t i = 0; i < arranged.size(); ++i) arranged[i] = static_cast<int>(i);
  std::vector<std::pair<std::size_t, std::size_t>> ties;
  StableOrder(arranged, key, order, oldKey != key ? &ties : nullptr);
  // Entries of equal text under the new key stand as the sort by the old key left them.
  std::vector<int> run;
  for (const auto& [first, last] : ties) {
    run.assign(arranged.begin() + static_cast<std::ptrdiff_t>(first),
               arranged.begin() + static_cast<std::ptrdiff_t>(last));
    StableOrder(run, oldKey, oldOrder, nullptr);
    std::copy(run.begin(), run.end(), arranged.begin() + static_cast<std::ptrdiff_t>(first));
  }
  if (beforeMoving) beforeMoving();
  Arrange(arranged);
}

// Sorts the item indices (ascending on entry) stably by the key's texts in the order.
//
// Each text is folded once into one contiguous buffer (the fold keeps lengths, so comparing
// folded texts bytewise is CompareListTexts), and the sort moves small records holding the
// first sixteen folded bytes: most comparisons end there without touching the texts.
void ListView::StableOrder(std::vector<int>& indices, int key, int order,
                           std::vector<std::pair<std::size_t, std::size_t>>* ties) const {
  const std::size_t n = indices.size();
  std::size_t total = 0;
  for (int index : indices)
    total += ColumnText(*items_[static_cast<std::size_t>(index)], key).size();
  std::string folded;
  folded.reserve(total);
  struct Record {
    std::uint64_t head;  // the first eight folded bytes, big-endian, zero-padded
    std::uint64_t next;  // the eight after them, likewise
    std::size_t offset;
    std::uint32_t length;
    std::int32_t index;
  };
  std::vector<Record> records(n);
  // The texts are read in the order the items lie in memory (a long list after a sort lies
  // scattered), each into the record of its item.
  const bool scattered = !MostlyInMemoryOrder(indices);
  const std::vector<int> slots = scattered ? MemoryOrder(indices) : std::vector<int>();
  for (std::size_t visit = 0; visit < n; ++visit) {
    const std::size_t i = scattered ? static_cast<std::size_t>(slots[visit]) : visit;
    const std::string& text = ColumnText(*items_[static_cast<std::size_t>(indices[i])], key);
    Record& r = records[i];
    r.offset = folded.size();
    r.length = static_cast<std::uint32_t>(text.size());
    r.index = indices[i];
    AppendFoldedListText(text, folded);
    r.head = 0;
    r.next = 0;
    for (std::size_t k = 0; k < 8; ++k)
      r.head =
          (r.head << 8) | (k < text.size() ? static_cast<unsigned char>(folded[r.offset + k]) : 0u);
    for (std::size_t k = 8; k < 16; ++k)
      r.next =
          (r.next << 8) | (k < text.size() ? static_cast<unsigned char>(folded[r.offset + k]) : 0u);
  }
  const char* base = folded.data();
  auto less = [base](const Record& a, const Record& b) {
    if (a.head != b.head) return a.head < b.head;
    if (a.next != b.next) return a.next < b.next;
    // Equal first sixteen: compare the rest (a zero pad and a real zero byte differ by length).
    const std::size_t common = std::min(a.length, b.length);
    if (common > 16) {
      const int c = std::memcmp(base + a.offset + 16, base + b.offset + 16, common - 16);
      if (c != 0) return c < 0;
    }
    return a.length < b.length;
  };
  // Stable through the indices: equal texts keep their order in both directions (the
  // indices come ascending), and a plain sort of the records is faster than a stable one.
  if (order == 0)
    std::sort(records.begin(), records.end(), [&less](const Record& a, const Record& b) {
      return less(a, b) || (!less(b, a) && a.index < b.index);
    });
  else
    std::sort(records.begin(), records.end(), [&less](const Record& a, const Record& b) {
      return less(b, a) || (!less(a, b) && a.index < b.index);
    });
  for (std::size_t i = 0; i < n; ++i) indices[i] = records[i].index;
  if (ties == nullptr) return;
  auto equal = [base](const Record& a, const Record& b) {
    return a.head == b.head && a.next == b.next && a.length == b.length &&
           (a.length <= 16 ||
            std::memcmp(base + a.offset + 16, base + b.offset + 16, a.length - 16) == 0);
  };
  for (std::size_t first = 0; first < n;) {
    std::size_t last = first + 1;
    while (last < n && equal(records[first], records[last])) ++last;
    if (last - first > 1) ties->emplace_back(first, last);
    first = last;
  }
}

std::vector<int> ListView::MemoryOrder(const std::vector<int>& indices) const {
  std::vector<std::pair<std::uintptr_t, int>> places(indices.size());
  for (std::size_t i = 0; i < indices.size(); ++i)
    places[i] = {
        reinterpret_cast<std::uintptr_t>(items_[static_cast<std::size_t>(indices[i])].get()),
        static_cast<int>(i)};
  std::sort(places.begin(), places.end());
  std::vector<int> slots(indices.size());
  for (std::size_t i = 0; i < places.size(); ++i) slots[i] = places[i].second;
  return slots;
}

bool ListView::MostlyInMemoryOrder(const std::vector<int>& indices) const {
  constexpr std::size_t kSamples = 1024;
  if (indices.size() < 2 * kSamples) return true;
  const std::size_t step = indices.size() / kSamples;
  std::size_t ascending = 0;
  for (std::size_t s = 1; s < kSamples; ++s) {
    const ListItem* before = items_[static_cast<std::size_t>(indices[(s - 1) * step])].get();
    const ListItem* after = items_[static_cast<std::size_t>(indices[s * step])].get();
    ascending += std::less<const ListItem*>()(before, after);
  }
  return ascending * 10 >= (kSamples - 1) * 9;
}

void ListView::VisitInMemoryOrder(const std::function<void(int position)>& visit) const {
  std::vector<int> all(items_.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  if (MostlyInMemoryOrder(all)) {
    for (int position = 1; position <= Count(); ++position) visit(position);
    return;
  }
  for (int slot : MemoryOrder(all)) visit(slot + 1);
}

// Puts the items in the order given (order[new index] = old index), telling the observer
// only when something moves.
void ListView::Arrange(const std::vector<int>& order) {
  const std::size_t n = items_.size();
  bool moved = false;
  for (std::size_t i = 0; i < n && !moved; ++i) moved = order[i] != static_cast<int>(i);
  if (!moved) return;

  Tell([&](ListViewObserver& o) { o.AboutToReorder(); });
  std::vector<std::unique_ptr<ListItem>> sortedItems(n);
  std::vector<int> newPositionOfOld(n);
  for (std::size_t i = 0; i < n; ++i) {
    const auto old = static_cast<std::size_t>(order[i]);
    sortedItems[i] = std::move(items_[old]);
    newPositionOfOld[old] = static_cast<int>(i) + 1;
  }
  items_ = std::move(sortedItems);
  if (focused_ != 0) focused_ = newPositionOfOld[static_cast<std::size_t>(focused_ - 1)];
  Tell([&](ListViewObserver& o) { o.Reordered(newPositionOfOld); });
}

}  // namespace engine
