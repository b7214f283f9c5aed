// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lexical path handling for the POSIX file-system service: nothing here touches the disk, so
// a folder keeps the path the user chose (a symbolic link stays the link's path).
#include <string>
#include <string_view>

namespace platform::posix {

// Removes doubled separators, "." components and a trailing separator; "/" stays "/".
// ".." is kept: whether it undoes the component before it depends on links on the disk.
std::string TidyPath(std::string_view path);
// True when TidyPath would give the path unchanged.
bool IsTidyPath(std::string_view path);

// The last component of a tidied path; "/" for the root, "" for the empty path.
std::string LastComponent(std::string_view tidyPath);

// The tidied parent of a tidied path ("/a/b" -> "/a", "/a" -> "/", "a" -> "."); "/" for "/".
std::string ParentPath(std::string_view tidyPath);

// folder + "/" + name without doubling the separator after "/".
std::string ChildPath(std::string_view folder, std::string_view name);

}  // namespace platform::posix
