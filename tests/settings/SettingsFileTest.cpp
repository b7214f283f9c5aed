// SPDX-License-Identifier: GPL-3.0-or-later
// The byte format of quillmo.ini: what is written, and what a hand-edited or damaged file
// reads as.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SettingsTestSupport.h"
#include "settings/SettingsFile.h"

namespace {

using settings::FormatSettingsFile;
using settings::ParseSettingsFile;
using settings::SettingsRecord;
using settings_test::kDefaultFile;
using settings_test::kUtf8Bom;

// The parameter types of these two helpers decide which alternative the record's value holds: an
// int literal becomes std::int64_t here, and a string literal becomes std::string in Text.
SettingsRecord Num(const char* key, std::int64_t value) { return {key, value}; }
SettingsRecord Text(const char* key, const std::string& value) { return {key, value}; }

// Flattens records into one string, so that a failed comparison prints readably. Numbers stay bare
// and texts get quotes, which keeps the number 1 apart from the text "1": a=1;b="1"; for example.
// Quotes inside a text are not escaped, so the result is for comparing only.
std::string Describe(const std::vector<SettingsRecord>& records) {
  std::string out;
  for (const auto& record : records) {
    out += record.key + "=";
    if (const auto* number = std::get_if<std::int64_t>(&record.value)) {
      out += std::to_string(*number);
    } else {
      out += "\"" + std::get<std::string>(record.value) + "\"";
    }
    out += ";";
  }
  return out;
}

// The nine lines a first run writes, byte for byte: the one place they are written out. The
// other tests build their files from the key table (settings_test::FileWith), so this also
// holds the table to the file's order, names and first-run values.
const std::string kFirstRunBytes =
    "\"byte_min\",0\r\n"
    "\"byte_max\",0\r\n"
    "\"size_min\",\"\"\r\n"
    "\"size_max\",\"\"\r\n"
    "\"flr_readonly\",0\r\n"
    "\"flr_hidden\",0\r\n"
    "\"flr_system\",1\r\n"
    "\"nodir\",\"\"\r\n"
    "\"noname\",\"\"\r\n";

TEST(SettingsFileFormat, FirstRunRecordsGiveTheNineDefaultLinesByteForByte) {
  std::vector<SettingsRecord> defaults = {
      Num("byte_min", 0),   Num("byte_max", 0),     Text("size_min", ""),
      Text("size_max", ""), Num("flr_readonly", 0), Num("flr_hidden", 0),
      Num("flr_system", 1), Text("nodir", ""),      Text("noname", "")};
  EXPECT_EQ(FormatSettingsFile(defaults), kFirstRunBytes);
  // Compares the table's output with the literal, so a row reordered, renamed or given another
  // default fails here, even though tests that build their files from the table would follow the
  // change.
  EXPECT_EQ(kDefaultFile, kFirstRunBytes);  // what the key table's rows give
  EXPECT_EQ(FormatSettingsFile({Num("byte_min", 2)}),
            std::string("\x22\x62\x79\x74\x65\x5F\x6D\x69\x6E\x22\x2C\x32\x0D\x0A"));
}

TEST(SettingsFileFormat, JapaneseIsWrittenInCodePage932) {
  // 表 and ソ end in 5C (a backslash), ポ in 7C (a bar): bytes that must not split anything.
  EXPECT_EQ(FormatSettingsFile({Text("noname", "表ソポ,～"), Text("nodir", "C:\\TEMP|")}),
            "\"noname\",\"\x95\x5C\x83\x5C\x83\x7C,\x81\x60\"\r\n"
            "\"nodir\",\"C:\\TEMP|\"\r\n");
}

TEST(SettingsFileFormat, AQuoteInsideATextIsWrittenDoubled) {
  // The text ends in a quote, so the line ends in three: two for the doubled quote and one that
  // closes the value.
  EXPECT_EQ(FormatSettingsFile({Text("noname", "say \"hi\",\"")}),
            "\"noname\",\"say \"\"hi\"\",\"\"\"\r\n");
}

TEST(SettingsFileFormat, TextCodePage932CannotHoldMakesTheWholeFileUtf8WithAMark) {
  struct Case {
    const char* name;
    std::string text;
  };
  // The character beyond the BMP needs a surrogate pair in UTF-16. The yen sign must not be
  // replaced by a lookalike: a best-fit conversion could turn it into 5C, a backslash.
  const Case cases[] = {{"Korean", "/home/사진|"}, {"beyond the BMP", "𠀋"}, {"yen sign", "¥100"}};
  for (const Case& c : cases) {
    // The noname text would fit code page 932 and comes before the one that does not, yet it is
    // expected in UTF-8 as well. The encoding therefore has to be settled over all records before
    // any bytes are final.
    std::vector<SettingsRecord> records = {Num("byte_min", 1), Text("noname", "フォルダ"),
                                           Text("nodir", c.text)};
    std::string bytes = FormatSettingsFile(records);
    EXPECT_EQ(bytes, kUtf8Bom + "\"byte_min\",1\r\n\"noname\",\"フォルダ\"\r\n\"nodir\",\"" +
                         c.text + "\"\r\n")
        << c.name;
  }
}

TEST(SettingsFileFormat, EveryValueReadsBackAsWritten) {
  // The Korean text in the last record puts the whole set into UTF-8, so this round trip runs
  // through that encoding. The nodir text holds both CR LF and a lone LF, which must come back
  // unchanged from inside the quotes.
  const std::vector<SettingsRecord> records = {
      Num("byte_min", 3),
      Num("byte_max", -1),
      Text("size_min", ""),
      Text("size_max", "1,000"),
      Text("noname", "\"quoted\",tmp,\"\""),
      Text("nodir", "/tmp/フォルダ|/tmp/表示|/a\r\nb|/c\nd|"),
      Text("other", "/home/사진|"),
  };
  EXPECT_EQ(Describe(ParseSettingsFile(FormatSettingsFile(records)).records), Describe(records));
  EXPECT_TRUE(ParseSettingsFile(FormatSettingsFile(records)).skippedLines.empty());
}

// One input and both results of parsing it: the records that survive and the lines reported as
// skipped.
struct ParseCase {
  const char* name;
  std::string bytes;
  std::string records;                    // as Describe gives them
  std::vector<std::size_t> skippedLines;  // 1-based
};

TEST(SettingsFileFormat, ReadsRecordsInFileOrderAndSkipsWhatDoesNotFollowTheFormat) {
  const ParseCase cases[] = {
      {"empty file", "", "", {}},
      {"records in another order",
       "\"noname\",\"x\"\r\n\"byte_min\",2\r\n",
       "noname=\"x\";byte_min=2;",
       {}},
      {"LF alone and no line end at the end", "\"a\",1\n\"b\",2\r\n\"c\",3", "a=1;b=2;c=3;", {}},
      {"blanks around the parts", "  \"a\" ,\t1 \r\n\"b\", \"t x\" \r\n", "a=1;b=\"t x\";", {}},
      {"signed numbers", "\"a\",-1\r\n\"b\",+2\r\n", "a=-1;b=2;", {}},
      {"doubled quotes", "\"a\",\"say \"\"hi\"\"\"\r\n", "a=\"say \"hi\"\";", {}},
      {"text over two lines", "\"a\",\"x\ny\"\r\n\"b\",1\r\nbad\r\n", "a=\"x\ny\";b=1;", {4}},
      {"blank line and junk",
       "\"a\",1\r\n\r\nnot a record\r\n\"b\",\"x\"\r\n",
       "a=1;b=\"x\";",
       {2, 3}},
      {"missing value", "\"a\",\r\n\"b\",2\r\n", "b=2;", {1}},
      {"missing comma", "\"a\" 1\r\n\"b\",2\r\n", "b=2;", {1}},
      {"key without closing quote", "\"a,1\r\n\"b\",2\r\n", "b=2;", {1}},
      {"key without quotes", "a,1\r\n\"b\",2\r\n", "b=2;", {1}},
      {"empty key", "\"\",1\r\n\"b\",2\r\n", "b=2;", {1}},
      {"junk after the value", "\"a\",1x\r\n\"b\",\"t\"y\r\n\"c\",3\r\n", "c=3;", {1, 2}},
      {"not a number", "\"a\",abc\r\n\"b\",1.5\r\n\"c\",3\r\n", "c=3;", {1, 2}},
      {"number beyond 64 bits", "\"a\",99999999999999999999\r\n\"b\",2\r\n", "b=2;", {1}},
      {"text without closing quote mid-file", "\"a\",\"10\r\n\"b\",2\r\n", "b=2;", {1}},
      {"cut off inside a text", "\"a\",1\r\n\"nodir\",\"/x|/y", "a=1;", {2}},
      {"cut off inside a key", "\"a\",1\r\n\"nod", "a=1;", {2}},
      {"cut off after the comma", "\"a\",1\r\n\"b\",", "a=1;", {2}},
      {"a lone code page 932 lead byte", "\"a\",\"\x81\"\r\n\"b\",1\r\n", "b=1;", {1}},
      {"code page 932 text", "\"a\",\"\x95\x5C\x83\x5C\x83\x7C\"\r\n", "a=\"表ソポ\";", {}},
      {"UTF-8 behind its mark",
       kUtf8Bom + "\"a\",\"/home/사진|\"\r\n\"b\",1\r\n",
       "a=\"/home/사진|\";b=1;",
       {}},
      {"bad UTF-8 behind the mark", kUtf8Bom + "\"a\",\"\xC3\x28\"\r\n\"b\",1\r\n", "b=1;", {1}},
      {"duplicates kept", "\"a\",1\r\n\"A\",2\r\n", "a=1;A=2;", {}},
  };
  for (const ParseCase& c : cases) {
    settings::ParsedSettingsFile parsed = ParseSettingsFile(c.bytes);
    EXPECT_EQ(Describe(parsed.records), c.records) << c.name;
    // Checked apart from the records, because a dropped line that goes unreported would leave the
    // records looking right.
    EXPECT_EQ(parsed.skippedLines, c.skippedLines) << c.name;
  }
}

}  // namespace
