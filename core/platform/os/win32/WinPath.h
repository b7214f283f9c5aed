// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lexical path handling for the Windows file-system service. A folder keeps the path the user
// chose, written with backslashes; the system is reached through the long-path form
// ("\\?\C:\..."), so trees deeper than 260 characters are read and deleted like any other.
#include <string>
#include <string_view>

namespace platform::win32 {

// Both separators read as one; doubled separators, "." components and a trailing separator
// go; a drive's root keeps its separator ("C:\"), a bare drive ("C:") gets one. ".." stays:
// what it undoes is the system's business. UNC ("\\server\share\x") and long-path prefixes
// ("\\?\") keep their leading separators.
std::string TidyPath(std::string_view path);

// "C:" for a path that is a drive letter and a colon, optionally followed by one separator
// (in whatever case it was given); empty otherwise.
std::string DriveOfRoot(std::string_view path);

// True for a path whose tidy form is a drive's root folder ("C:\", "\\?\C:\"), a UNC share's
// root ("\\server\share", "\\?\UNC\server\share") or a volume's root
// ("\\?\Volume{...}\"): whatever the long-path prefix, a root is never deleted or trashed.
bool IsRootPath(std::string_view tidyPath);

// What Windows' own shell and its path parsing would make of a name: a name ending in a dot
// or a space loses them ("foo." becomes "foo"), a device name ("con", "NUL", "aux.txt",
// "COM1") means the device. Such names are ordinary on disks written by other systems and
// reached through the long-path form, but no path the shell takes can name them.
enum class NameForm { kPlain, kTrailingDotOrSpace, kDeviceName };
NameForm FormOfName(std::string_view name);
// The first component of the tidied path below its root whose name is not plain; kPlain when
// every one is.
NameForm FormOfPath(std::string_view tidyPath);

// The last component of a tidied path; for a root, the root itself.
std::string LastComponent(std::string_view tidyPath);

// folder + "\" + name without doubling the separator after a root.
std::string ChildPath(std::string_view folder, std::string_view name);
std::wstring ChildPath(std::wstring_view folder, std::wstring_view name);

// The long-path form the W functions take for the path: absolute ("\\?\C:\a\b",
// "\\?\UNC\server\share\a"), formed lexically from the path as given, so every name keeps
// its exact spelling (a trailing dot or space, "...", a device name): the system's full-path
// conversion would rewrite those and name a sibling or the parent instead. "." and ".."
// components are resolved lexically; a relative path is taken from the working folder.
std::wstring ExtendedPath(std::string_view path);

}  // namespace platform::win32
