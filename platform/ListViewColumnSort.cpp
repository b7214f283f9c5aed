#include "platform/ListViewColumnSort.h"

#include <optional>
#include <string>
#include <string_view>

#include "platform/NumberFormat.h"

namespace platform {

namespace {

constexpr int kSizeColumn = 2;

// Rewrites every size text front to back; a text that is not a size is left as it is.
void RewriteSizes(ListView& list, std::optional<std::string> (*form)(std::string_view)) {
  for (int position = 1; position <= list.Count(); ++position) {
    if (std::optional<std::string> text = form(list.Item(position).subItem1)) {
      list.SetSubItem(position, 1, *text);
    }
  }
}

}  // namespace

// The order is that of sorting by the old column and direction, then by the new column in the
// old direction, then in the new one, every sort stable. The middle sort changes nothing the
// last one keeps (between entries of equal text the last keeps the order the first left), so
// the key and the direction are set with sorting off, and the list is sorted once more after.
// The view is told once, at the end: it shows the sorted list with grouped sizes.
void SortByColumnClick(ListView& list, int column) {
  if (column < 1 || column > 3) return;
  struct OneReset {
    ListView& list;
    explicit OneReset(ListView& l) : list(l) { list.BeginReset(); }
    ~OneReset() { list.EndReset(); }
  } oneReset(list);
  list.SetSorted(true);
  if (column == kSizeColumn) RewriteSizes(list, PaddedSizeText);
  list.SetSorted(false);
  list.SetSortKey(column - 1);
  list.SetSortOrder((list.SortOrder() + 1) % 2);
  list.SetSorted(true);
  if (column == kSizeColumn) RewriteSizes(list, GroupedSizeText);
  list.SetSorted(false);
}

}  // namespace platform
