// SPDX-License-Identifier: GPL-3.0-or-later
// The registry values behind the system information button, as the POSIX stand-in answers
// them: the "PATH" value names an installed system information program found on PATH, every
// other value is absent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "fixtures/TempTree.h"
#include "platform/SystemInfoRegistry.h"

namespace {

using platform::GetKeyValue;
using platform::kHkeyLocalMachine;
using platform::kMsinfoKey;
using platform::kMsinfoPathValue;

// Sets PATH for one test and puts the old value back afterwards.
class ScopedPath {
 public:
  // Takes over PATH for as long as the object lives. The old value is saved before the new one is
  // set, because afterwards it could no longer be read.
  explicit ScopedPath(const std::string& path) {
    const char* old = std::getenv("PATH");
    // An unset PATH and an empty one are different states, and old_ would be empty for both. This
    // flag lets the destructor tell them apart.
    hadOld_ = old != nullptr;
    // The text is copied because the pointer from getenv may stop being valid once setenv changes
    // the variable.
    if (hadOld_) old_ = old;
    setenv("PATH", path.c_str(), 1);
  }
  ~ScopedPath() {
    if (hadOld_) {
      setenv("PATH", old_.c_str(), 1);
    } else {
      unsetenv("PATH");
    }
  }

 private:
  bool hadOld_ = false;
  std::string old_;
};

struct Entry {
  std::string path;  // relative to the tree
  enum Kind { kExecutable, kPlainFile, kFolder } kind;
};

struct ToolCase {
  const char* name;
  std::vector<Entry> entries;
  std::vector<std::string> pathDirs;  // relative to the tree; "" stays an empty entry
  std::string expected;               // relative to the tree; empty: nothing found
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ToolCase. Without it a failing case would be shown as raw bytes instead of its name.
void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

class SystemInfoRegistryTools : public ::testing::TestWithParam<ToolCase> {};

TEST_P(SystemInfoRegistryTools, PathValueNamesTheFirstInstalledTool) {
  const ToolCase& c = GetParam();
  fixtures::TempTree tree;
  // Made for every case, so that a row can put a folder without any tool ahead of the one that
  // matters.
  tree.Dir("empty");
  for (const Entry& e : c.entries) {
    if (e.kind == Entry::kFolder) {
      tree.Dir(e.path);
    } else {
      tree.File(e.path, 10);
      // 0644 has no execute bit, so a lookup that only checked whether the name exists would
      // wrongly accept a plain file.
      tree.Chmod(e.path, e.kind == Entry::kExecutable ? 0755 : 0644);
    }
  }
  std::string path;
  for (const std::string& dir : c.pathDirs) {
    // The colon goes in only once there is text before it: {"empty", "a"} gives two full paths
    // joined by one colon, while {""} leaves PATH set but empty.
    if (!path.empty()) path += ':';
    path += dir.empty() ? dir : tree.Path(dir);
  }
  // Declared after tree, so it is destroyed first and PATH is back before the tree object goes.
  ScopedPath scoped(path);

  // Starts with text so that a failed lookup has to clear it; a string left untouched would fail
  // the check for "".
  std::string keyVal = "left over";
  bool found = GetKeyValue(kHkeyLocalMachine, kMsinfoKey, kMsinfoPathValue, keyVal);
  if (c.expected.empty()) {
    EXPECT_FALSE(found);
    EXPECT_EQ(keyVal, "");
  } else {
    EXPECT_TRUE(found);
    EXPECT_EQ(keyVal, tree.Path(c.expected));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SystemInfoRegistryTools,
    ::testing::Values(
        ToolCase{"OneTool", {{"a/hardinfo", Entry::kExecutable}}, {"empty", "a"}, "a/hardinfo"},
        // The list's order of preference wins over the order of PATH.
        ToolCase{"PreferredToolLaterOnPath",
                 {{"a/hardinfo", Entry::kExecutable}, {"b/kinfocenter", Entry::kExecutable}},
                 {"a", "b"},
                 "b/kinfocenter"},
        ToolCase{"SameToolTwiceFirstOnPath",
                 {{"a/kinfocenter", Entry::kExecutable}, {"b/kinfocenter", Entry::kExecutable}},
                 {"a", "b"},
                 "a/kinfocenter"},
        ToolCase{"NonExecutablesAndFoldersPassedOver",
                 {{"a/kinfocenter", Entry::kPlainFile},
                  {"a/hardinfo2", Entry::kFolder},
                  {"b/gnome-system-monitor", Entry::kExecutable}},
                 {"a", "b"},
                 "b/gnome-system-monitor"},
        ToolCase{"NoToolInstalled", {{"a/kinfocenter", Entry::kPlainFile}}, {"empty", "a"}, ""},
        ToolCase{"EmptyPath", {}, {""}, ""}),
    [](const ::testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.name); });

// A usable tool is on PATH throughout, so a lookup that finds nothing does so because of its root,
// key or value name.
TEST(SystemInfoRegistry, OnlyThePathValueOfTheMsinfoKeyIsThere) {
  fixtures::TempTree tree;
  tree.File("bin/kinfocenter", 10);
  tree.Chmod("bin/kinfocenter", 0755);
  ScopedPath scoped(tree.Path("bin"));

  struct Lookup {
    std::uint32_t root;
    std::string key;
    std::string value;
    bool found;
  };
  // The first row is the control that succeeds. The last three each change one part of it: the
  // root, the value name, then the key.
  const Lookup lookups[] = {
      // Registry names do not depend on letter case.
      {kHkeyLocalMachine, "software\\microsoft\\shared tools\\msinfo", "path", true},
      {kHkeyLocalMachine, platform::kSharedToolsLocationKey, platform::kMsinfoFolderValue, false},
      {0x80000001 /* HKEY_CURRENT_USER */, kMsinfoKey, kMsinfoPathValue, false},
      {kHkeyLocalMachine, kMsinfoKey, "MSINFO", false},
      {kHkeyLocalMachine, "SOFTWARE\\Microsoft\\Shared Tools", kMsinfoPathValue, false},
  };
  for (const Lookup& l : lookups) {
    SCOPED_TRACE(l.key + " / " + l.value);
    std::string keyVal = "left over";
    EXPECT_EQ(GetKeyValue(l.root, l.key, l.value, keyVal), l.found);
    EXPECT_EQ(keyVal, l.found ? tree.Path("bin/kinfocenter") : "");
  }
}

TEST(SystemInfoRegistry, ValueTypesGiveTextNumberOrNoChange) {
  struct TypeCase {
    std::uint32_t type;
    // Number and binary rows pass an explicit length, since a plain literal would end at its first
    // zero byte. The number is read lowest byte first: 2A 01 00 00 is 42 + 1 * 256 = 298. FF FF FF
    // FF must give 4294967295, not -1, so it is unsigned.
    std::string data;
    std::string expected;
  };
  const TypeCase cases[] = {
      {platform::kRegSz, "C:\\Program Files\\Tool\\tool.exe", "C:\\Program Files\\Tool\\tool.exe"},
      {platform::kRegSz, "", ""},
      {platform::kRegDword, std::string("\x2A\x01\x00\x00", 4), "298"},
      {platform::kRegDword, std::string("\xFF\xFF\xFF\xFF", 4), "4294967295"},
      {2 /* an expandable text */, "%SystemRoot%\\x.exe", "before"},
      {3 /* binary */, std::string("\x01\x02", 2), "before"},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.type);
    // A marker that no converted value equals: types that are not taken must leave it standing,
    // while an empty text value must replace it with "".
    std::string keyVal = "before";
    platform::TakeKeyValue(platform::RegistryValue{c.type, c.data}, keyVal);
    EXPECT_EQ(keyVal, c.expected);
  }
}

}  // namespace
