// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The byte format of quillmo.ini: one record per line, "key",value ending in CR LF, a text
// value in double quotes, a number in bare decimal digits. MyMdl turns its controls' values
// into records and back; nothing else reads or writes the file.
//
// Text is written in code page 932, as Windows writes it. A value that code page cannot hold
// (a Korean folder path, 𠀋) would be lost there, so then the whole file is written as UTF-8
// behind a byte-order mark, and a file that starts with that mark is read as UTF-8.
// A double quote inside a text is written doubled ("") and read back as one.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Settings.h"

namespace settings {

struct SettingsRecord {
  std::string key;
  engine::SettingValue value;
};

// The file's bytes for the records, in the order given; empty for no records.
std::string FormatSettingsFile(const std::vector<SettingsRecord>& records);

struct ParsedSettingsFile {
  std::vector<SettingsRecord> records;  // in file order, duplicates kept
  // 1-based numbers of the lines where a record that does not follow the format began (a
  // blank line, missing quotes or comma, no value, junk after it, a text cut off by the end
  // of the file, bytes that are no character of the file's encoding). Those are skipped;
  // reading goes on at the next line.
  std::vector<std::size_t> skippedLines;
};

// Reads records in file order, whatever that order is. Never fails as a whole.
ParsedSettingsFile ParseSettingsFile(std::string_view bytes);

// Why a file that is not empty gave no record at all, in Japanese, for the user: written in
// UTF-16, lines ended by CR alone, or simply nothing in the records' form.
std::string NoRecordReason(std::string_view bytes);

}  // namespace settings
