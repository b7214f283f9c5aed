// SPDX-License-Identifier: GPL-3.0-or-later
// Linux only (names with bytes that are not UTF-8, a full tmpfs): the list of a real tree,
// saved as CSV and as tab-separated text, read back by Python's csv module to the same
// entries byte for byte; a save to a full disk leaves no file and names the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/ListExport.h"
#include "fixtures/ScratchMount.h"
#include "platform/FsError.h"
#include "platform/text/NumberFormat.h"

namespace enginetest {
namespace {

// Reads the file as a spreadsheet would be told to (UTF-8 after its mark, the separator),
// undoes the escapes as the help file describes them, and prints each row's fields as hex.
constexpr const char* kReader = R"PY(
import csv, re, sys
path, separator = sys.argv[1], sys.argv[2]
def bytes_of(field):
    out, i = bytearray(), 0
    while i < len(field):
        if field.startswith('\\\\', i):
            out += b'\\'; i += 2
        elif re.match(r'\\x[0-9A-Fa-f]{2}', field[i:i + 4]):
            out.append(int(field[i + 2:i + 4], 16)); i += 4
        else:
            out += field[i].encode('utf-8'); i += 1
    return bytes(out)
with open(path, encoding='utf-8-sig', newline='') as f:
    rows = list(csv.reader(f, delimiter=separator))
for row in rows:
    print(' '.join(bytes_of(field).hex() for field in row))
)PY";

// Two lowercase digits per byte, the form Python's bytes.hex() prints, so both sides compare as
// text: "a,b" gives 612c62. The loop variable is unsigned because a plain char may be signed, and
// 0xFF would then give a negative index.
std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) out += {digits[b >> 4], digits[b & 0xF]};
  return out;
}

// One string per row of the file, its fields as hex with a space between, so a name with a line
// break in it still fills one line of output. Empty when popen gives no pipe.
std::vector<std::string> ReadBack(const fixtures::TempTree& tree, const std::string& file,
                                  const std::string& separator) {
  const std::string script = tree.Path("reader.py");
  std::ofstream(script) << kReader;
  const std::string command = "python3 '" + script + "' '" + file + "' '" + separator + "'";
  std::vector<std::string> lines;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return lines;
  std::string text;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    text.append(buffer, got);
  // Called only once the output is read to its end, since closing the pipe earlier would cut the
  // script off. An exception in the script or a missing python3 shows as a non-zero status.
  EXPECT_EQ(::pclose(pipe), 0) << command;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ListExportReadBack : public EngineFixture {};

TEST_F(ListExportReadBack, EveryNameComesBackAsItsBytesFromCsvAndFromTabs) {
  const std::string root = tree.Dir("names");
  // Separators, quotes and line breaks need CSV quoting; \xFF\xFE is not valid UTF-8 and can come
  // back only through an escape. The name back\x41slash holds a real backslash: written unescaped,
  // the reader would turn it into backAslash.
  const std::vector<std::string> names = {"a,b",
                                          "say \"hi\"",
                                          "two\nlines",
                                          "cr\rhere",
                                          "tab\there",
                                          "日本語のフォルダ",
                                          std::string("bad\xFF\xFE"),
                                          "back\\x41slash",
                                          "end\\",
                                          "=1+2"};
  std::uint64_t size = 1;
  // Sizes 3, 9, 27 up to 59049 differ for each name, so a size written to the wrong row shows.
  for (const std::string& name : names) tree.File("names/" + name + "/f", size *= 3);
  view.AddAllSubFolder(root, op);
  ASSERT_EQ(list.Count(), static_cast<int>(names.size()) + 1);

  std::vector<std::string> expected = {Hex("名前") + " " + Hex("サイズ(バイト)") + " " +
                                       Hex("場所")};
  // Taken in list order, so the order of the rows is checked too. Sizes are expected as plain
  // digits, not as the list shows them.
  for (const auto& item : list) {
    expected.push_back(Hex(item->text) + " " +
                       Hex(std::to_string(*platform::SizeTextValue(item->subItem1))) + " " +
                       Hex(engine::ColumnText(*item, 2)));
  }
  // The extension picks the separator; list.TXT checks that upper case counts as well.
  for (const auto& [file, separator] : {std::pair<std::string, std::string>{"list.csv", ","},
                                        {"list.tsv", "\t"},
                                        {"list.TXT", "\t"}}) {
    const std::string path = tree.Path(file);
    engine::SaveListText(list, path);
    EXPECT_EQ(ReadBack(tree, path, separator), expected) << file;
  }
}

TEST_F(ListExportReadBack, AFullDiskLeavesNoFileAndTheOldOneAsItWasAndNamesTheFile) {
  SKIP_UNLESS_ROOT();
  const std::string small = tree.Dir("small");
  fixtures::ScratchMount mount(small, "tmpfs", "size=64k");
  engine::ListView big;
  const std::string longName(200, 'n');
  // Name and path hold 200 letters each, so an entry takes over 400 bytes as text and 2000 of them
  // over 800,000, against the 65,536 of the mount.
  for (int i = 0; i < 2000; ++i) {
    const std::string path = "/t/" + std::to_string(i) + longName;
    big.Add(path, std::to_string(i) + longName, "1,024", path);
  }
  const std::string fresh = small + "/fresh.csv";
  const std::string old = small + "/old.csv";
  // Written while there is room; a save that truncated its target before writing would lose this
  // text.
  std::ofstream(old) << "old content";
  for (const std::string& target : {fresh, old}) {
    try {
      engine::SaveListText(big, target);
      ADD_FAILURE() << "saved to a full disk: " << target;
    } catch (const platform::FsError& error) {
      EXPECT_EQ(error.Path(), target);
      EXPECT_FALSE(error.Reason().empty());
    }
  }
  // The whole mount is listed, so a half-written file left under any other name fails the test
  // too.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(small))
    left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"old.csv"});
  std::ifstream in(old);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old content");
}

}  // namespace
}  // namespace enginetest
