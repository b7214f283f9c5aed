// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How folder names and paths leave the program: shown on screen, and copied for a shell.
// The raw bytes stay everywhere else (keys, sorting, everything the engine does); only these
// two forms change, and every place that shows or copies a name goes through them, so that
// one rule serves the list, the dialogs, the messages and the clipboard.
//
// A name may hold characters that a reader cannot see or that change what is around them:
// the C0 and C1 controls (U+0000-U+001F, U+007F, U+0080-U+009F), the bidirectional controls
// (U+061C, U+200E, U+200F, U+202A-U+202E, U+2066-U+2069), the line and paragraph separators
// (U+2028, U+2029, which break a label's line like a line feed), and bytes that are not
// valid UTF-8. A line feed would split a message, a right-to-left override would turn
// "rtl<U+202E>txt.exe" into "rtlexe.txt" and reverse the sentence around it.
#include <string>
#include <string_view>

namespace platform {

// True when the text holds any of the characters above, or bytes that are not valid UTF-8.
bool HasHiddenCharacters(std::string_view text);

// The text as shown: every such character written out as a backslash escape, as a shell's
// $'...' writes it (\n, \t, \r, \e, \xHH for the other C0 controls and DEL, \uHHHH for the
// C1, bidirectional and separator characters, \xHH for each byte that is not valid UTF-8).
// A text without them comes back unchanged (a backslash of its own stays one backslash).
// The result is always valid UTF-8.
std::string ShownText(std::string_view text);

// ShownText wrapped in U+2068 FIRST STRONG ISOLATE ... U+2069 POP DIRECTIONAL ISOLATE: a name
// inside a sentence, which can then not reorder the sentence around it, whatever it holds.
std::string IsolatedText(std::string_view text);

// The path for a POSIX shell: unchanged when it has none of the characters above, else in
// $'...' quoting that bash reads back as exactly the same bytes, whatever the locale: \n, \t,
// \r, \e, \\, \' and \xHH for every other byte of such a character and for each byte that is
// not valid UTF-8. Other characters are written as they are.
std::string ShellQuotedPath(std::string_view path);

}  // namespace platform
