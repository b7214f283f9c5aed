// SPDX-License-Identifier: GPL-3.0-or-later
// The list's text for other programs: the escapes of names that are not UTF-8, the quoting,
// the two forms and which extension chooses which. Read back by a real CSV reader in
// tests/engine/posix/ListExportReadBackTest.cpp.
#include "engine/ListExport.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/list/ListView.h"

namespace {

struct EscapeCase {
  const char* what;
  std::string text;
  std::string escaped;
};

// A backslash is doubled where a reader would take it for the start of an escape: before x and two
// hex digits, before another backslash, or before a byte that becomes an escape. Of two
// backslashes followed by b, the first is doubled and the second is not, which gives three.
TEST(ListExport, EscapesOnlyWhatIsNotUtf8AndTheBackslashesThatWouldReadAsEscapes) {
  // The literal with the byte FF is split before b, since b is a hex digit and would be read into
  // the same escape.
  const EscapeCase cases[] = {
      {"plain", "/home/a b", "/home/a b"},
      {"Japanese and a line feed stay", "/写真\n2024", "/写真\n2024"},
      {"a byte that is not UTF-8",
       std::string("/a\xFF"
                   "b"),
       "/a\\xFFb"},
      {"a cut-off sequence", std::string("/\xE3\x81"), "/\\xE3\\x81"},
      {"a Windows path", "C:\\Users\\山田", "C:\\Users\\山田"},
      {"a backslash before x and two hex digits", "C:\\x41", "C:\\\\x41"},
      {"a backslash before x and no hex digits", "C:\\xyz", "C:\\xyz"},
      {"two backslashes", "a\\\\b", "a\\\\\\b"},
      {"a backslash before a byte that is escaped", std::string("a\\\xFF"), "a\\\\\\xFF"},
      {"a trailing backslash", "a\\", "a\\"},
  };
  for (const EscapeCase& c : cases) {
    EXPECT_EQ(engine::EscapedListField(c.text), c.escaped) << c.what;
  }
}

TEST(ListExport, ChoosesTabsForTsvAndTxtInAnyCaseAndCommasOtherwise) {
  using engine::ListTextForm;
  EXPECT_EQ(engine::ListTextFormFor("/a/list.csv"), ListTextForm::kCsv);
  EXPECT_EQ(engine::ListTextFormFor("/a/list"), ListTextForm::kCsv);
  // The extension is that of the last name, not the folder's .tsv, and an unknown one such as .xls
  // gives commas.
  EXPECT_EQ(engine::ListTextFormFor("/a.tsv/list.xls"), ListTextForm::kCsv);
  EXPECT_EQ(engine::ListTextFormFor("/a/list.tsv"), ListTextForm::kTabs);
  EXPECT_EQ(engine::ListTextFormFor("/a/LIST.TXT"), ListTextForm::kTabs);
}

class ListExportText : public ::testing::Test {
 protected:
  // Each name holds one character that can force quoting. The sizes differ in form: the grouped
  // 1,234,567 must come out as 1234567 and the zero-padded one as 42, while 0 keeps its digit.
  void SetUp() override {
    list.Add("/t/a,b", "a,b", "1,234,567", "/t/a,b");
    list.Add("/t/say \"hi\"", "say \"hi\"", "0", "/t/say \"hi\"");
    list.Add("/t/two\nlines", "two\nlines", "00000000000000000042", "/t/two\nlines");
    list.Add("/t/tab\tname", "tab\tname", "5", "/t/tab\tname");
  }
  engine::ListView list;
};

TEST_F(ListExportText, CsvHasTheMarkTheHeaderPlainSizesAndRfc4180Quoting) {
  // The line feed inside a name stays bare while rows end in CRLF, and a tab needs no quotes in
  // this form.
  EXPECT_EQ(engine::ListText(list, engine::ListTextForm::kCsv),
            "\xEF\xBB\xBF名前,サイズ(バイト),場所\r\n"
            "\"a,b\",1234567,\"/t/a,b\"\r\n"
            "\"say \"\"hi\"\"\",0,\"/t/say \"\"hi\"\"\"\r\n"
            "\"two\nlines\",42,\"/t/two\nlines\"\r\n"
            "tab\tname,5,/t/tab\tname\r\n");
}

TEST_F(ListExportText, TabsQuoteWhatHoldsATabAndTheBareFormHasNoMarkNorHeader) {
  const std::string rows =
      "a,b\t1234567\t/t/a,b\r\n"
      "\"say \"\"hi\"\"\"\t0\t\"/t/say \"\"hi\"\"\"\r\n"
      "\"two\nlines\"\t42\t\"/t/two\nlines\"\r\n"
      "\"tab\tname\"\t5\t\"/t/tab\tname\"\r\n";
  EXPECT_EQ(engine::ListText(list, engine::ListTextForm::kTabs),
            "\xEF\xBB\xBF名前\tサイズ(バイト)\t場所\r\n" + rows);
  std::string bare = rows;
  // Each pass erases the CR of the first CRLF left, until none remains. The line feed inside the
  // name has no CR before it and stays.
  for (std::size_t at; (at = bare.find("\r\n")) != std::string::npos;) bare.erase(at, 1);
  EXPECT_EQ(engine::ListText(list, engine::ListTextForm::kTabsBare), bare);
}

}  // namespace
