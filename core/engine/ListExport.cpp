// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ListExport.h"

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/FileAccess.h"
#include "platform/text/Hex.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/Utf8Sequence.h"

namespace engine {

namespace {

// Turns list entries into delimited text, whole or row by row. ListText joins ListTextStart and
// ListTextRow, so text written piece by piece matches text built at once. Names and paths go
// through two steps in a fixed order: EscapedListField first makes the bytes valid UTF-8, then
// AppendField quotes the result for the chosen separator. SaveListText picks the form from the
// path and builds the full text before the file is replaced.
char Separator(ListTextForm form) { return form == ListTextForm::kCsv ? ',' : '\t'; }
const char* LineEnd(ListTextForm form) { return form == ListTextForm::kTabsBare ? "\n" : "\r\n"; }

void AppendField(std::string& out, std::string_view field, char separator) {
  // Only the separator in use forces quotes: a comma is quoted in CSV but stays plain between
  // tabs. For example, a"b becomes "a""b".
  if (field.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendRow(std::string& out, std::string_view name, std::string_view size,
               std::string_view path, ListTextForm form, bool lowerBound = false) {
  const char separator = Separator(form);
  AppendField(out, name, separator);
  out += separator;
  AppendField(out, size, separator);
  out += separator;
  AppendField(out, path, separator);
  if (lowerBound) {
    out += separator;
    out += kLowerBoundField;
  }
  out += LineEnd(form);
}

}  // namespace

ListTextForm ListTextFormFor(std::string_view path) {
  auto endsWith = [path](std::string_view suffix) {
    if (path.size() < suffix.size()) return false;
    const std::string_view tail = path.substr(path.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
      char c = tail[i];
      // Folds ASCII letters only, whatever the locale, so the suffixes passed in have to be
      // lower-case.
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != suffix[i]) return false;
    }
    return true;
  };
  return endsWith(".tsv") || endsWith(".txt") ? ListTextForm::kTabs : ListTextForm::kCsv;
}

std::string EscapedListField(std::string_view text) {
  if (platform::FirstMalformedUtf8(text) == std::string_view::npos &&
      text.find('\\') == std::string_view::npos) {
    return std::string(text);
  }
  // Where the next piece of the result starts with a backslash: another backslash, or a
  // byte that is no part of a character.
  auto escapeAt = [text](std::size_t pos) {
    return pos < text.size() && (text[pos] == '\\' || platform::Utf8SequenceLength(text, pos) == 0);
  };
  std::string out;
  out.reserve(text.size() + 8);
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t length = platform::Utf8SequenceLength(text, pos);
    if (length == 0) {
      const auto b = static_cast<unsigned char>(text[pos]);
      out += "\\x";
      platform::AppendHex(out, b, 2);
      ++pos;
      continue;
    }
    if (text[pos] == '\\') {
      // A backslash is doubled only when what follows would make it ambiguous. In C:\data it stays
      // single, and \x41 becomes \\x41. Two backslashes in a row become three: the first is
      // doubled because another follows, while the last, at the end of the text, stays single.
      const bool looksLikeEscape =
          escapeAt(pos + 1) ||
          (pos + 3 < text.size() && text[pos + 1] == 'x' && platform::IsHexDigit(text[pos + 2]) &&
           platform::IsHexDigit(text[pos + 3]));
      out += looksLikeEscape ? "\\\\" : "\\";
      ++pos;
      continue;
    }
    // Copies a whole character at once, so the loop does not stop inside a multi-byte sequence.
    out.append(text, pos, length);
    pos += length;
  }
  return out;
}

std::string ListTextStart(ListTextForm form) {
  if (form == ListTextForm::kTabsBare) return std::string();
  std::string out = "\xEF\xBB\xBF";
  AppendRow(out, kListHeader[0], kListHeader[1], kListHeader[2], form);
  return out;
}

std::string ListTextRow(const engine::ListItem& item, ListTextForm form) {
  // The list holds sizes as shown (grouped, or padded while sorted by size): the number is
  // read back from them; a text that is no size (none such is listed) goes as it is.
  const std::optional<std::uint64_t> size = platform::SizeTextValue(item.subItem1);
  std::string out;
  // The lower-bound mark is looked for in the shown size text, because the plain number read back
  // from it no longer carries the mark.
  AppendRow(out, EscapedListField(item.text),
            size ? std::to_string(*size) : EscapedListField(item.subItem1),
            EscapedListField(ColumnText(item, 2)), form, platform::IsAtLeastSize(item.subItem1));
  return out;
}

std::string ListText(const engine::ListView& list, ListTextForm form) {
  std::string out = ListTextStart(form);
  for (const auto& item : list) out += ListTextRow(*item, form);
  return out;
}

void SaveListText(const engine::ListView& list, const std::string& path) {
  platform::ReplaceFileContents(path, ListText(list, ListTextFormFor(path)));
}

}  // namespace engine
