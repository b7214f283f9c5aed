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

void SortByColumnClick(ListView& list, int column) {
  if (column < 1 || column > 3) return;
  list.SetSorted(true);
  if (column == kSizeColumn) RewriteSizes(list, PaddedSizeText);
  list.SetSortKey(column - 1);
  list.SetSortOrder((list.SortOrder() + 1) % 2);
  list.SetSorted(true);
  if (column == kSizeColumn) RewriteSizes(list, GroupedSizeText);
  list.SetSorted(false);
}

}  // namespace platform
