// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsFile.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <system_error>

#include "platform/text/TextEncoding.h"

namespace settings {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

// A record as it stands in the file, before its texts are decoded.
struct RawRecord {
  std::string key;
  std::optional<std::string> text;  // set for a quoted value
  std::int64_t number = 0;
};

// Reads the record that begins at pos. The structure is found on the bytes themselves: the
// double quote, the comma, CR and LF are below 0x40 and so never the second byte of a
// code page 932 character, nor part of a UTF-8 sequence. On success pos moves past the
// record's line end.
std::optional<RawRecord> ReadRecord(std::string_view b, std::size_t& pos) {
  std::size_t p = pos;
  auto skipBlanks = [&] {
    while (p < b.size() && IsBlank(b[p])) ++p;
  };
  RawRecord record;

  skipBlanks();
  if (p >= b.size() || b[p] != '"') return std::nullopt;
  std::size_t keyEnd = b.find('"', p + 1);
  if (keyEnd == std::string_view::npos) return std::nullopt;
  std::string_view key = b.substr(p + 1, keyEnd - p - 1);
  if (key.empty() || key.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
  record.key = std::string(key);
  p = keyEnd + 1;

  skipBlanks();
  if (p >= b.size() || b[p] != ',') return std::nullopt;
  ++p;
  skipBlanks();

  if (p < b.size() && b[p] == '"') {
    // A text runs to the quote that is not doubled; it may hold line ends (a folder name can).
    std::string text;
    ++p;
    for (;;) {
      std::size_t quote = b.find('"', p);
      if (quote == std::string_view::npos) return std::nullopt;  // cut off
      text.append(b.substr(p, quote - p));
      if (quote + 1 < b.size() && b[quote + 1] == '"') {
        text += '"';
        p = quote + 2;
        continue;
      }
      p = quote + 1;
      break;
    }
    record.text = std::move(text);
  } else {
    std::size_t start = p;
    if (p < b.size() && (b[p] == '-' || b[p] == '+')) ++p;
    std::size_t digits = p;
    while (p < b.size() && b[p] >= '0' && b[p] <= '9') ++p;
    if (p == digits) return std::nullopt;
    const char* first = b.data() + start + (b[start] == '+' ? 1 : 0);
    auto [end, error] = std::from_chars(first, b.data() + p, record.number);
    if (error != std::errc() || end != b.data() + p) return std::nullopt;
  }

  skipBlanks();
  if (p < b.size() && b[p] == '\r') ++p;
  if (p < b.size()) {
    if (b[p] != '\n') return std::nullopt;
    ++p;
  }
  pos = p;
  return record;
}

bool IsAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::optional<std::string> Decode(std::string_view bytes, bool utf8) {
  // ASCII reads the same in code page 932 and in UTF-8; most keys and many values are ASCII,
  // and a file of many records would otherwise spend its load in the converter.
  if (IsAscii(bytes)) return std::string(bytes);
  if (utf8) {
    if (!platform::IsValidUtf8(bytes)) return std::nullopt;
    return std::string(bytes);
  }
  platform::EncodingResult decoded = platform::Cp932ToUtf8(bytes);
  if (!decoded.ok) return std::nullopt;
  return std::move(decoded.text);
}

}  // namespace

std::string FormatSettingsFile(const std::vector<SettingsRecord>& records) {
  std::string text;
  for (const SettingsRecord& record : records) {
    text += Quoted(record.key);
    text += ',';
    if (const auto* number = std::get_if<std::int64_t>(&record.value)) {
      text += std::to_string(*number);
    } else {
      text += Quoted(std::get<std::string>(record.value));
    }
    text += "\r\n";
  }
  platform::EncodingResult cp932 = platform::Utf8ToCp932(text);
  if (cp932.ok) return std::move(cp932.text);
  return std::string(kUtf8Bom) + text;
}

ParsedSettingsFile ParseSettingsFile(std::string_view bytes) {
  ParsedSettingsFile parsed;
  bool utf8 = bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom;
  if (utf8) bytes.remove_prefix(kUtf8Bom.size());

  std::size_t pos = 0;
  std::size_t line = 1;
  while (pos < bytes.size()) {
    std::size_t start = pos;
    std::optional<RawRecord> raw = ReadRecord(bytes, pos);
    std::optional<std::string> key;
    std::optional<std::string> text;
    if (raw) {
      key = Decode(raw->key, utf8);
      if (raw->text) text = Decode(*raw->text, utf8);
    }
    if (raw && key && (text || !raw->text)) {
      engine::SettingValue value =
          raw->text ? engine::SettingValue(std::move(*text)) : engine::SettingValue(raw->number);
      parsed.records.push_back({std::move(*key), std::move(value)});
    } else {
      parsed.skippedLines.push_back(line);
      // Go on with the line after the one the bad record began on, so that one broken line
      // (an unclosed quote, say) costs only itself.
      std::size_t lineEnd = bytes.find('\n', start);
      pos = lineEnd == std::string_view::npos ? bytes.size() : lineEnd + 1;
    }
    line += static_cast<std::size_t>(std::count(bytes.begin() + start, bytes.begin() + pos, '\n'));
  }
  return parsed;
}

std::string NoRecordReason(std::string_view bytes) {
  const bool utf16Mark = bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF";
  if (utf16Mark || bytes.find('\0') != std::string_view::npos) {
    return "ファイルが UTF-16 などの読めない文字コードで書かれています"
           "（Shift-JIS か、BOM 付きの UTF-8 で保存してください）。";
  }
  if (bytes.find('\r') != std::string_view::npos && bytes.find('\n') == std::string_view::npos) {
    return "行の終わりが CR だけになっています（各行は CR LF で終わる必要があります）。";
  }
  return "「\"キー\",値」の形の行が一つもありません。";
}

}  // namespace settings
