// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folder list's item store: the list view control the engine works on. It holds the
// items (unique key, text, two sub-items, selected state) in display order, with 1-based
// positions, the sort settings and the focused item. It knows nothing of Qt: the Qt view
// (ui/widgets) presents it and keeps its selection in step through ListViewObserver; other
// windows that show the list (the size map) follow it as further observers.
//
// Built for very long lists: a key lookup is O(1), adding is amortised O(1), removing many
// items is one pass, sorting is O(n log n).
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/list/KeyTable.h"
#include "platform/FolderIdentity.h"

namespace engine {

struct ListItem {
  std::string key;
  std::string text;                   // column 1
  std::string subItem1;               // column 2
  platform::FolderIdentity identity;  // what the folder was when listed; unknown for a bare Add
  bool selected = false;
  // Column 3 is the key itself (a folder's path, as every entry of an add has it): the text is
  // not kept twice.
  bool subItem2IsKey = false;

  // The texts most entries leave empty live out of line, each block allocated only once it
  // has a text: a list of a whole subtree holds a hundred thousand entries and more.
  //
  // Column 3 as set when it is not the key; read the column through ColumnText.
  const std::string& SubItem2() const { return rare_ ? rare_->subItem2 : kNoText; }
  // Column 4: the change since the add compared with, filled after the add (HistoryChange.h);
  // a compare fills it for every entry, so it has a block of its own.
  const std::string& SubItem3() const { return change_ ? *change_ : kNoText; }
  // Why the size (subItem1, then marked platform::kAtLeastMark) is only a lower bound, for the
  // size cell's tool tip; empty when the size is whole.
  const std::string& SizeNote() const { return rare_ ? rare_->sizeNote : kNoText; }

 private:
  friend class ListView;
  struct RareTexts {
    std::string subItem2;
    std::string sizeNote;
  };
  static const std::string kNoText;
  void SetSubItem2(std::string text);
  void SetSubItem3(std::string text);
  void SetSizeNote(std::string text);

  std::unique_ptr<std::string> change_;
  std::unique_ptr<RareTexts> rare_;
};

// The list's columns, counted from 0 as the view counts them; every reader of a column's text
// (the view, its width fitting, the sort) goes through ColumnText.
inline constexpr int kListColumnCount = 4;
const std::string& ColumnText(const ListItem& item, int column);

// Told of every change, so a view can follow. Positions are 1-based. Every "About" call comes
// before the store changes and its partner after, so a view sees a consistent store in both.
class ListViewObserver {
 public:
  virtual ~ListViewObserver() = default;
  virtual void ItemsAboutToBeInserted(int first, int last) = 0;
  virtual void ItemsInserted() = 0;
  virtual void ItemsAboutToBeRemoved(int first, int last) = 0;
  virtual void ItemsRemoved() = 0;
  virtual void AboutToReset() = 0;  // many items removed at once, or cleared
  virtual void Reset() = 0;
  virtual void AboutToReorder() = 0;  // sorting
  // newPositionOfOld[oldPosition - 1] is the item's new 1-based position.
  virtual void Reordered(const std::vector<int>& newPositionOfOld) = 0;
  virtual void ItemChanged(int position) = 0;  // text or sub-item
  // The selected state of some items in first..last changed (not necessarily all of them).
  virtual void SelectionChanged(int first, int last) = 0;
  virtual void FocusRequested() = 0;
  // The store is going away; the observer must not touch it any more.
  virtual void StoreDestroyed() {}
};

class ListView {
 public:
  ListView();
  ~ListView();
  ListView(const ListView&) = delete;
  ListView& operator=(const ListView&) = delete;

  // The view's observer (the Qt model), one at a time; nullptr detaches. Should the store go
  // first, its destructor tells the observer through StoreDestroyed.
  void SetObserver(ListViewObserver* observer) { observer_ = observer; }
  ListViewObserver* Observer() const { return observer_; }
  // Further observers, told of every change after the view's observer (so they see the view
  // already in step), each once however often added; StoreDestroyed reaches them too. An
  // observer must be removed before it goes, and neither call may be made while observers are
  // being told.
  void AddObserver(ListViewObserver* observer);
  void RemoveObserver(ListViewObserver* observer);

  int Count() const { return static_cast<int>(items_.size()); }

  // By 1-based position; throws std::out_of_range outside 1..Count().
  const ListItem& Item(int position) const;
  // By key: nullptr when no item has it.
  const ListItem* Find(std::string_view key) const;
  // By key: throws std::out_of_range when no item has it (the control's "Item(key)").
  const ListItem& Item(std::string_view key) const;

  // Appends an item (or, while Sorted is on, puts it at its sorted place); returns its
  // position. Throws std::invalid_argument when the key is in use.
  int Add(const std::string& key, const std::string& text);
  // As Add followed by setting both sub-items, told to the observer as one insertion: the
  // item's place is the one Add gives it (under a sub-item sort key, as the empty text).
  int Add(const std::string& key, std::string text, std::string subItem1, std::string subItem2,
          const platform::FolderIdentity& identity = {}, std::string sizeNote = {});
  void SetText(int position, const std::string& text);
  // index 1, 2 or 3
  void SetSubItem(int position, int index, const std::string& text);
  void SetSelected(int position, bool selected);
  void SetAllSelected(bool selected);  // one notification for the whole list
  // Positions first..last (1-based, inclusive) all get the state; one notification.
  void SetRangeSelected(int first, int last, bool selected);
  int SelectedCount() const { return selectedCount_; }

  void Remove(int position);  // the items after it move up one place
  // Removes every item for which remove(item) is true, in one pass; order of the rest kept.
  // Returns how many were removed.
  std::size_t RemoveIf(const std::function<bool(const ListItem&)>& remove);
  void Clear();

  // The focused item if it is selected, otherwise the first selected one; 0 when none.
  int SelectedPosition() const;
  const ListItem* SelectedItem() const;
  void SetFocusedPosition(int position);  // the view reports its current item; 0 = none
  int FocusedPosition() const { return focused_; }
  void SetFocus();  // asks the view to take the keyboard focus

  // Many changes told as one: the observer hears AboutToReset at the outermost BeginReset and
  // Reset at its EndReset, and nothing of what happens between (a column click rewrites every
  // size twice and sorts; a view follows it best by showing the result once). Pairs nest.
  void BeginReset();
  void EndReset();

  // Sorting compares texts (never numbers): see ListViewCollation.
  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted);  // true sorts at once
  int SortKey() const { return sortKey_; }
  // 0 text, 1 to 3 the sub-items; re-sorts while Sorted. Throws std::invalid_argument otherwise.
  void SetSortKey(int key);
  int SortOrder() const { return sortOrder_; }
  // 0 ascending, 1 descending; re-sorts while Sorted. Throws std::invalid_argument otherwise.
  void SetSortOrder(int order);
  // Changing a text while Sorted is on does not move the item: only the calls above sort.

  // Sets key and order, and puts the items in the order that sorting by the key and order in
  // force and then by the new ones gives (SetSorted(true), then SetSortKey and SetSortOrder
  // with Sorted on, every sort stable), computed as one sort by the new key in which items of
  // equal text keep the order the old key gives them. Sorted stays as it was. beforeMoving,
  // when given, runs once the order is found and before any item moves (its changes of texts
  // do not change that order; walking the items in their old order is faster on a long
  // list). Throws std::invalid_argument for a key or order out of range.
  void SortAgainBy(int key, int order, const std::function<void()>& beforeMoving = {});

  // Calls visit(position) once for every position, in the order the items lie in memory
  // rather than front to back: after a sort of a long list, a walk by position jumps all over
  // memory, and visiting every item (rewriting its texts, say) waits on the memory for each.
  void VisitInMemoryOrder(const std::function<void(int position)>& visit) const;
  // Sets sub-item 3 of the item with the key, telling the observer nothing: for filling the
  // column of many entries inside BeginReset/EndReset. False when no item has the key.
  bool SetChangeTextOf(std::string_view key, std::string text);

  // Enumeration front to back.
  using const_iterator = std::vector<std::unique_ptr<ListItem>>::const_iterator;
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

 private:
  void Sort();
  bool InSortOrder() const;
  // ties, when given, receives the runs [first, last) of equal texts in the result.
  void StableOrder(std::vector<int>& indices, int key, int order,
                   std::vector<std::pair<std::size_t, std::size_t>>* ties) const;
  void Arrange(const std::vector<int>& order);
  // The slots of indices (0..size-1) ordered by where the items they name lie in memory.
  std::vector<int> MemoryOrder(const std::vector<int>& indices) const;
  // Whether the items named (a sample of them) lie in memory mostly in that order: a list
  // never sorted does, and is then walked as it is.
  bool MostlyInMemoryOrder(const std::vector<int>& indices) const;
  ListItem& At(int position);
  // Tells every observer, the view's first; Tell tells none inside BeginReset/EndReset.
  template <typename Call>
  void TellAlways(const Call& call) const {
    if (observer_ != nullptr) call(*observer_);
    for (ListViewObserver* follower : followers_) call(*follower);
  }
  template <typename Call>
  void Tell(const Call& call) const {
    if (resetDepth_ == 0) TellAlways(call);
  }
  int SortedInsertPosition(const std::string& text) const;

  std::vector<std::unique_ptr<ListItem>> items_;
  // Every item by its key (each item is on the heap, so its key never moves).
  KeyTable<ListItem> byKey_;
  ListViewObserver* observer_ = nullptr;
  std::vector<ListViewObserver*> followers_;
  int focused_ = 0;
  int resetDepth_ = 0;
  int selectedCount_ = 0;
  bool sorted_ = false;
  int sortKey_ = 0;
  int sortOrder_ = 0;
};

// The text order the list sorts by: negative, 0 or positive like strcmp. Texts are compared
// code point by code point (UTF-8 byte order is code point order), with the letters A-Z and
// the full-width letters Ａ-Ｚ folded to their small forms. Nothing else is folded: no kana or
// width folding, no numeric reading of digits (equal-length digit strings thus compare as their
// numbers). Texts that compare equal keep their previous order in a sort.
int CompareListTexts(std::string_view a, std::string_view b);
// Appends the folded form of text to out: the same length, and comparing two folded texts
// byte by byte (as unsigned bytes, shorter first on a tie) gives CompareListTexts's order.
void AppendFoldedListText(std::string_view text, std::string& out);

}  // namespace engine
