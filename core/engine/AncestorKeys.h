// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list keys a folder's ancestors may have: the list keys folders by their plain full path,
// so an ancestor is a leading part of the path, spelled without its separator or, for a root,
// with it ("/", "C:\"). Used where a selected or removed folder is matched to the entries above
// it (the trash's top-most folders, the sizes lowered after a removal).
#include <string_view>

#include "platform/PathForm.h"

namespace engine {

// Calls visit(key) with each spelling, nearest ancestor first, until visit returns false.
template <typename Visit>
void ForEachAncestorKey(std::string_view path, Visit&& visit) {
  for (std::size_t i = path.size(); i-- > 1;) {
    if (!platform::IsPathSeparator(path[i])) continue;
    if (!visit(path.substr(0, i)) || !visit(path.substr(0, i + 1))) return;
  }
}

}  // namespace engine
