// SPDX-License-Identifier: GPL-3.0-or-later
// What an add gathers for the history while AddFinished is set: each listed folder's path and
// size, and the number of its direct subfolders. In the whole-subtree mode the walk reads
// every listed folder's subfolders anyway, and hands over their number; the other modes ask
// the add's size cache, which has them from the sum.
#include <cmath>

#include "engine/FolderView.h"
#include "platform/FsError.h"
#include "platform/text/NumberFormat.h"

namespace engine {

void FolderView::NoteListed(const std::string& path, double size) {
  if (listed_ == nullptr) return;
  listed_->push_back(
      {path, size > 0 ? static_cast<std::uint64_t>(std::llround(size)) : std::uint64_t{0}, 0});
}

void FolderView::NoteSubFolders(std::size_t noted, std::size_t count) {
  if (listed_ == nullptr || listed_->size() != noted + 1) return;
  listed_->back().subFolders = static_cast<std::uint32_t>(count);
}

void FolderView::NoteSubFoldersOf(std::size_t noted, const platform::Folder& folder) {
  if (listed_ == nullptr || listed_->size() != noted + 1) return;
  try {
    NoteSubFolders(noted, folder.SubFolders().size());
  } catch (const platform::FsError&) {
    // The count is only kept for the history; the add does not end for it.
  }
}

void FolderView::TakeListedSizes(std::vector<HistoryEntry>& listed) const {
  for (HistoryEntry& entry : listed) {
    const ListItem* item = List().Find(entry.path);
    if (item == nullptr) continue;
    std::string_view text = item->subItem1;
    const std::string_view mark = platform::kAtLeastMark;
    if (text.starts_with(mark)) text.remove_prefix(mark.size());
    if (const std::optional<std::uint64_t> size = platform::SizeTextValue(text)) entry.size = *size;
  }
}

}  // namespace engine
