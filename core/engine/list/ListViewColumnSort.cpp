// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/list/ListViewColumnSort.h"

#include <optional>
#include <string>
#include <string_view>

#include "engine/list/ChangeTexts.h"
#include "platform/text/NumberFormat.h"

namespace engine {

namespace {

constexpr int kSizeColumn = 2;
constexpr int kChangeColumn = 4;

// Rewrites every text of a column of numbers (sub-item index); a text that is no number of the
// column is left as it is. Each text depends on itself alone, so the items are visited in the
// order they lie in memory.
void RewriteNumbers(ListView& list, int index,
                    std::optional<std::string> (*form)(std::string_view)) {
  list.VisitInMemoryOrder([&list, index, form](int position) {
    if (std::optional<std::string> text = form(ColumnText(list.Item(position), index))) {
      list.SetSubItem(position, index, *text);
    }
  });
}

}  // namespace

// The order is that of sorting by the old column and direction (sorted mode on), then by the
// new column in the old direction and in the new one, every sort stable. The middle sort
// changes nothing the last one keeps, and the first decides only the order of entries of equal
// text in the new column: SortAgainBy gives that order in one sort. The old column's texts
// are read after the sizes were padded, which changes nothing: padding happens only when the
// new column is the size column, and entries of equal padded size have equal sizes.
// The view is told once, at the end: it shows the sorted list with grouped sizes.
void SortByColumnClick(ListView& list, int column) {
  if (column < 1 || column > kListColumnCount) return;
  struct OneReset {
    ListView& list;
    explicit OneReset(ListView& l) : list(l) { list.BeginReset(); }
    ~OneReset() { list.EndReset(); }
  } oneReset(list);
  // The numbers' padded form sorts as the numbers do (新規 after them, by its text).
  const bool sizes = column == kSizeColumn;
  const bool changes = column == kChangeColumn;
  if (sizes) RewriteNumbers(list, 1, platform::PaddedSizeText);
  if (changes) RewriteNumbers(list, 3, PaddedChangeText);
  // The numbers are grouped again once the order is found, before the entries move: the same
  // texts, written while the entries still lie in memory in the order they are walked.
  list.SortAgainBy(column - 1, (list.SortOrder() + 1) % 2, [&list, sizes, changes] {
    if (sizes) RewriteNumbers(list, 1, platform::GroupedSizeText);
    if (changes) RewriteNumbers(list, 3, GroupedChangeText);
  });
  list.SetSorted(false);
}

}  // namespace engine
