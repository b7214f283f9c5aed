// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folder list written out for other programs: the window's 一覧を保存 and the listing
// command line (quillmo --list) both take their text from here, so that a saved file and the
// command's output hold the same rows in the same form.
//
// Each entry is one row of three fields, in the list's order: its name as the list shows it,
// its size as a plain number of bytes (no grouping: a spreadsheet reads "1234567" as a
// number, "1,234,567" inside quotes as text), and its path. A size that is only a lower bound
// (an add that went on past folders it could not read; the list marks it "≧") keeps its
// plain number and its row a fourth field, kLowerBoundField, after the three the header
// names: every other row, and a list without such sizes, is exactly as before. Fields are quoted as
// RFC 4180 says: a field holding the separator, a double quote, a carriage return or a line feed is
// put in double quotes, a double quote inside it doubled.
//
// The file's text is UTF-8. A name or path that is not valid UTF-8 (a Linux file name is any
// bytes) has each byte that is no part of a UTF-8 character written as \xHH (two upper-case
// hex digits), as the list shows it; so that this reads back as exactly the bytes, a
// backslash of the name is written twice where it would otherwise be read as the start of
// such an escape: before another backslash, before a byte written as \xHH, and before "x"
// and two hex digits. Every other backslash (all of them, on an ordinary Windows path) and
// every valid name stay exactly as they are.
#include <string>
#include <string_view>

#include "engine/list/ListView.h"

namespace engine {

enum class ListTextForm {
  kCsv,      // comma-separated, with a byte-order mark and a header line, lines ended by CR LF
  kTabs,     // the same rows separated by tabs (Excel's "text, tab-separated")
  kTabsBare  // tabs without mark or header, lines ended by LF: the command line's plain output
};

// The form a file chosen under path is written in: tabs for the extensions .tsv and .txt
// (in any letter case), comma-separated for every other.
ListTextForm ListTextFormFor(std::string_view path);

// A name or path as the exported text holds it (see above).
std::string EscapedListField(std::string_view text);

// The header line's fields.
inline constexpr const char* kListHeader[3] = {"名前", "サイズ(バイト)", "場所"};
// The fourth field of a row whose size is a lower bound: the list's own mark.
inline constexpr std::string_view kLowerBoundField = "\xE2\x89\xA7";  // ≧

// The text of the whole list, in its order.
std::string ListText(const engine::ListView& list, ListTextForm form);
// Only what comes before the rows (the mark and the header; nothing for kTabsBare), and one
// row: for writing a long list piece by piece.
std::string ListTextStart(ListTextForm form);
std::string ListTextRow(const engine::ListItem& item, ListTextForm form);

// Writes the list to the file at path in the form its extension chooses, replacing the file
// whole (platform::ReplaceFileContents): a failed save leaves nothing half-written. Throws
// platform::FsError naming path with the reason.
void SaveListText(const engine::ListView& list, const std::string& path);

}  // namespace engine
