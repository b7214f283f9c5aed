// SPDX-License-Identifier: GPL-3.0-or-later
// The admission filters, one table: a tree, the settings, the mode, and what gets listed (or
// which setting ends the add).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include "EngineFixture.h"
#include "engine/AddError.h"
#include "engine/SettingKeys.h"
#include "platform/text/NumberFormat.h"

namespace {

using engine::FolderView;
using engine::Settings;
using Keys = engine::SettingKeys;
using enginetest::AddMode;
using enginetest::EngineFixture;
using fixtures::TempTree;
using Paths = std::vector<std::string>;

void SviTree(TempTree& t) {
  t.Dir("R/a/System Volume Information/x");
  t.Dir("R/system volume information/y");
}

void NameTree(TempTree& t) {
  for (const char* name : {"tmp2", "bold", "TMP", "x old"}) t.Dir(std::string("R/") + name);
}

void ExcludeTree(TempTree& t) {
  t.Dir("R/a/b");
  t.Dir("R/c");
  t.Link("R/link-to-a", t.Path("R/a"));  // a link is no subfolder: the walk never meets it
}

void AttributeTree(TempTree& t) {
  for (const char* dir : {"R/h/hc", "R/ro/roc", "R/s/sc", "R/.d/dc"}) t.Dir(dir);
  t.SetDosAttrib("R/h", "0x2");
  t.SetDosAttrib("R/s", "0x4");
  t.Chmod("R/ro", 0555);
}

// R holds 1,020,000 bytes.
void SizeTree(TempTree& t) {
  t.File("R/k9999/f", 9999);
  t.File("R/k10000/f", 10000);
  t.File("R/m/f", 1);  // m: 1,000,001 bytes
  t.File("R/m/c/f", 1000000);
  t.Dir("R/e");
}

const Paths kAllExclude = {"R", "R/a", "R/a/b", "R/c"};
#ifdef _WIN32
constexpr bool kNamesIgnoreCase = true;
#else
constexpr bool kNamesIgnoreCase = false;
#endif
const Paths kAllAttributes = {"R",    "R/.d",     "R/.d/dc", "R/h",   "R/h/hc",
                              "R/ro", "R/ro/roc", "R/s",     "R/s/sc"};
const Paths kAllSizes = {"R", "R/e", "R/k10000", "R/k9999", "R/m", "R/m/c"};
const Paths kFromTenThousand = {"R", "R/k10000", "R/m", "R/m/c"};

struct FilterCase {
  const char* name;
  void (*build)(TempTree&);
  void (*configure)(Settings&, const TempTree&);
  Paths listed;                    // relative to the tree, in any order
  const char* errorKey = nullptr;  // the setting an AddError names, if the add ends with one
  AddMode mode = &FolderView::AddAllSubFolder;
  const char* start = "R";
};
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

void Set(Settings& op, const engine::SettingKey& key, std::int64_t number) {
  op.Set(key.name, number);
}
void Set(Settings& op, const engine::SettingKey& key, const std::string& text) {
  op.Set(key.name, text);
}
void Min(Settings& op, std::int64_t unit, const std::string& text) {
  Set(op, Keys::kByteMin, unit);
  Set(op, Keys::kSizeMin, text);
}
void Max(Settings& op, std::int64_t unit, const std::string& text) {
  Set(op, Keys::kByteMax, unit);
  Set(op, Keys::kSizeMax, text);
}
std::string Dec(const std::string& whole, const std::string& fraction) {
  return whole + platform::DecimalSeparator() + fraction;
}

class FolderViewFilters : public EngineFixture, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FolderViewFilters, ListWhatPasses) {
  const FilterCase& c = GetParam();
  c.build(tree);
  c.configure(op, tree);

  std::string errorKey;
  try {
    (view.*c.mode)(tree.Path(c.start), op);
  } catch (const engine::AddError& error) {
    errorKey = error.Subject();
    EXPECT_NE(std::string(error.what()).find(errorKey), std::string::npos) << error.what();
  }

  EXPECT_EQ(errorKey, c.errorKey ? c.errorKey : "");
  Paths listed = Rel(Keys());
  std::sort(listed.begin(), listed.end());
  Paths expected = c.listed;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed, expected);
}

#define CONFIG(body)                    \
  [](Settings& op, const TempTree& t) { \
    (void)op;                           \
    (void)t;                            \
    body;                               \
  }

INSTANTIATE_TEST_SUITE_P(
    Names, FolderViewFilters,
    ::testing::Values(
        // Only the exact name is pruned, at any depth; its lower-case twin is a folder like any
        // other.
        FilterCase{"SystemVolumeInformation",
                   SviTree,
                   CONFIG(),
                   {"R", "R/a", "R/system volume information", "R/system volume information/y"}},
        FilterCase{
            "NoNamePieces", NameTree, CONFIG(Set(op, Keys::kNoName, "tmp,old")), {"R", "R/TMP"}},
        FilterCase{"NoNameEmptyPieces",
                   NameTree,
                   CONFIG(Set(op, Keys::kNoName, ",tmp,,old,")),
                   {"R", "R/TMP"}},
        FilterCase{
            "NoNameEmpty", NameTree, CONFIG(), {"R", "R/tmp2", "R/bold", "R/TMP", "R/x old"}},
        // The blank belongs to the piece: " old" is in "x old", not in "bold".
        FilterCase{"NoNameLeadingBlank",
                   NameTree,
                   CONFIG(Set(op, Keys::kNoName, "tmp, old")),
                   {"R", "R/bold", "R/TMP"}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Excluded, FolderViewFilters,
    ::testing::Values(
        FilterCase{"TrailingBar",
                   ExcludeTree,
                   CONFIG(Set(op, Keys::kNoDir, t.Path("R/a") + "|")),
                   {"R", "R/c"}},
        FilterCase{"TrailingSeparator",
                   ExcludeTree,
                   CONFIG(Set(op, Keys::kNoDir, t.Path("R/a") + "/|")),
                   {"R", "R/c"}},
        FilterCase{"DotComponents",
                   ExcludeTree,
                   CONFIG(Set(op, Keys::kNoDir, t.Path("R/./c/../a") + "|")),
                   {"R", "R/c"}},
        FilterCase{"LinkToIt",
                   ExcludeTree,
                   CONFIG(Set(op, Keys::kNoDir, t.Path("R/link-to-a") + "|")),
                   {"R", "R/c"}},
        // A vanished folder, an empty piece and a drive's root exclude nothing.
        FilterCase{"NothingMatches", ExcludeTree,
                   CONFIG(Set(op, Keys::kNoDir, t.Path("R/gone") + "||/|")), kAllExclude},
        // R/A names R/a where file names ignore letter case (Windows), nothing where not.
        FilterCase{"OtherLetterCase", ExcludeTree,
                   CONFIG(Set(op, Keys::kNoDir, t.Path("R/A") + "|")),
                   kNamesIgnoreCase ? Paths{"R", "R/c"} : kAllExclude},
        FilterCase{"ChosenExcludedSubFolder",
                   ExcludeTree,
                   CONFIG(Set(op, Keys::kNoDir, t.Path("R/a") + "|")),
                   {},
                   nullptr,
                   &FolderView::AddSubFolder,
                   "R/a"},
        FilterCase{"ChosenExcludedAllSubFolder",
                   ExcludeTree,
                   CONFIG(Set(op, Keys::kNoDir, t.Path("R/a") + "|")),
                   {"R/a/b"},
                   nullptr,
                   &FolderView::AddAllSubFolder,
                   "R/a"},
        FilterCase{"ChosenBelowExcluded",
                   ExcludeTree,
                   CONFIG(Set(op, Keys::kNoDir, t.Path("R/a") + "|")),
                   {"R/a/b"},
                   nullptr,
                   &FolderView::AddOne,
                   "R/a/b"}),
    [](const auto& info) { return std::string(info.param.name); });

// A piece that is no absolute path (a hand-edited file, or a folder named "a|b" cut in two at
// its bar) matches nothing. Run from inside the tree, where "a" and "c" do name R/a and R/c,
// none of them excludes a folder.
using FolderViewExcludedPieces = EngineFixture;

TEST_F(FolderViewExcludedPieces, RelativeOnesMatchNothingWhateverTheWorkingDirectory) {
  ExcludeTree(tree);
  char saved[4096];
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  ASSERT_EQ(chdir(tree.Path("R").c_str()), 0);
  ASSERT_TRUE(fs->SameFolder("a", tree.Path("R/a")));  // the pieces would match if taken relative
  Set(op, Keys::kNoDir, "a|c|./a|../R/c|link-to-a|");
  view.AddAllSubFolder(tree.Path("R"), op);
  EXPECT_EQ(chdir(saved), 0);

  Paths listed = Rel(Keys());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, kAllExclude);
}

// A filtered folder is not listed, but the walk still goes on into it.
INSTANTIATE_TEST_SUITE_P(
    Attributes, FolderViewFilters,
    ::testing::Values(
        FilterCase{"NoneOn", AttributeTree, CONFIG(), kAllAttributes},
        FilterCase{"Hidden",
                   AttributeTree,
                   CONFIG(Set(op, Keys::kFlrHidden, 1)),
                   {"R", "R/.d/dc", "R/h/hc", "R/ro", "R/ro/roc", "R/s", "R/s/sc"}},
        FilterCase{"ReadOnly",
                   AttributeTree,
                   CONFIG(Set(op, Keys::kFlrReadOnly, 1)),
                   {"R", "R/.d", "R/.d/dc", "R/h", "R/h/hc", "R/ro/roc", "R/s", "R/s/sc"}},
        FilterCase{"System",
                   AttributeTree,
                   CONFIG(Set(op, Keys::kFlrSystem, 1)),
                   {"R", "R/.d", "R/.d/dc", "R/h", "R/h/hc", "R/ro", "R/ro/roc", "R/s/sc"}},
        FilterCase{"SystemGrayed", AttributeTree, CONFIG(Set(op, Keys::kFlrSystem, 2)),
                   kAllAttributes},
        // All three at once: each folder's bits are read together, once.
        FilterCase {
          "HiddenReadOnlySystem", AttributeTree,
              CONFIG(Set(op, Keys::kFlrHidden, 1); Set(op, Keys::kFlrReadOnly, 1);
                     Set(op, Keys::kFlrSystem, 1)),
          {
            "R", "R/.d/dc", "R/h/hc", "R/ro/roc", "R/s/sc"
          }
        },
        // A number written as text in a hand-edited file counts as that number.
        FilterCase{"HiddenAsText",
                   AttributeTree,
                   CONFIG(Set(op, Keys::kFlrHidden, std::string(" 1"))),
                   {"R", "R/.d/dc", "R/h/hc", "R/ro", "R/ro/roc", "R/s", "R/s/sc"}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Sizes, FolderViewFilters,
    ::testing::Values(
        FilterCase{"MinInclusiveKB", SizeTree, CONFIG(Min(op, 2, "10")), kFromTenThousand},
        FilterCase{"MaxInclusiveMB",
                   SizeTree,
                   CONFIG(Max(op, 3, "1")),
                   {"R/e", "R/k10000", "R/k9999", "R/m/c"}},
        FilterCase {
          "BothInclusiveBytes", SizeTree, CONFIG(Min(op, 1, "10000"); Max(op, 1, "1000000")), {
            "R/k10000", "R/m/c"
          }
        },
        FilterCase {
          "MinAboveMax", SizeTree, CONFIG(Min(op, 1, "2000000"); Max(op, 1, "1")), {}
        },
        FilterCase{"UnitFourIsZeroBytes", SizeTree, CONFIG(Max(op, 4, "abc")), {"R/e"}},
        FilterCase{"UnitOffIgnoresText", SizeTree, CONFIG(Min(op, 0, "abc")), kAllSizes},
        FilterCase {
          "UnitAsText", SizeTree,
              CONFIG(Min(op, 0, "10"); Set(op, Keys::kByteMin, std::string("2"))), kFromTenThousand
        },
        FilterCase{"BlanksAndFraction", SizeTree, CONFIG(Min(op, 1, " " + Dec("9999", "5") + "\t")),
                   kFromTenThousand},
        FilterCase{"Exponent", SizeTree, CONFIG(Min(op, 2, "+1E1")), kFromTenThousand},
        FilterCase{"NegativeMin", SizeTree, CONFIG(Min(op, 3, "-5")), kAllSizes},
        FilterCase{"TinyIsZero", SizeTree, CONFIG(Max(op, 1, "1e-400")), {"R/e"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each of these ends the add at the first folder that needs the setting: R itself.
INSTANTIATE_TEST_SUITE_P(
    Errors, FolderViewFilters,
    ::testing::Values(
        FilterCase{"SizeNotANumber", SizeTree, CONFIG(Min(op, 1, "abc")), {}, "size_min"},
        FilterCase{"SizeEmpty", SizeTree, CONFIG(Min(op, 1, "")), {}, "size_min"},
        FilterCase{"SizeGrouped", SizeTree, CONFIG(Min(op, 1, "1,000")), {}, "size_min"},
        FilterCase{"SizeHex", SizeTree, CONFIG(Min(op, 1, "0x10")), {}, "size_min"},
        FilterCase{"SizeInfinity", SizeTree, CONFIG(Min(op, 1, "inf")), {}, "size_min"},
        FilterCase{"SizeTwoNumbers", SizeTree, CONFIG(Min(op, 1, "1 2")), {}, "size_min"},
        FilterCase{"SizeOverflows", SizeTree, CONFIG(Min(op, 1, "1e400")), {}, "size_min"},
        FilterCase{"ProductOverflows", SizeTree, CONFIG(Max(op, 3, "1e303")), {}, "size_max"},
        FilterCase{"UnitNotANumber",
                   SizeTree,
                   CONFIG(Set(op, Keys::kByteMin, std::string("KB"))),
                   {},
                   "byte_min"},
        FilterCase{
            "UnitBeyond16Bits", SizeTree, CONFIG(Set(op, Keys::kByteMax, 70000)), {}, "byte_max"},
        FilterCase{"MissingKey",
                   SizeTree,
                   CONFIG(op = enginetest::Without(op, "flr_system")),
                   {},
                   "flr_system"},
        // A key is only needed when it is read: no minimum, so its size text is never asked for.
        FilterCase{"MissingUnneededKey", SizeTree, CONFIG(op = enginetest::Without(op, "size_min")),
                   kAllSizes}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
