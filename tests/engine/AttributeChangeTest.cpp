// SPDX-License-Identifier: GPL-3.0-or-later
// Adding and removing the hidden, read-only and system attributes of the selected folders, on
// real folders, checked through the permission bits and user.DOSATTRIB; and what happens to a
// folder that refuses the change.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "ScriptedPrompts.h"

namespace enginetest {
namespace {

namespace stdfs = std::filesystem;

class AttributeChangeTest : public EngineFixture {
 protected:
  AttributeChangeTest() { view.SetPrompts(&prompts); }

  unsigned Mode(const std::string& rel) const {
    struct stat st {};
    EXPECT_EQ(::stat(tree.Path(rel).c_str(), &st), 0) << rel;
    return st.st_mode & 07777;
  }

  ScriptedPrompts prompts;
};

struct AttributeCase {
  const char* name;
  unsigned mode;          // before
  const char* dosAttrib;  // before; "" for none
  bool add;               // SetAttribute, else DeleteAttribute
  bool hide, read, sys;
  unsigned modeAfter;
  const char* dosAttribAfter;
};
void PrintTo(const AttributeCase& c, std::ostream* out) { *out << c.name; }

class AttributeCases : public AttributeChangeTest,
                       public ::testing::WithParamInterface<AttributeCase> {};

// The folder F is changed; the unselected G, with the same attributes, is not.
TEST_P(AttributeCases, ChangesOnlyTheNamedBitsOfSelectedFolders) {
  const AttributeCase& c = GetParam();
  for (const char* rel : {"F", "G"}) {
    tree.Dir(rel);
    if (*c.dosAttrib != '\0') tree.SetDosAttrib(rel, c.dosAttrib);
    tree.Chmod(rel, c.mode);
  }
  Entry("G", false);
  Entry("F", true);

  if (c.add) {
    view.SetAttribute(c.hide, c.read, c.sys);
  } else {
    view.DeleteAttribute(c.hide, c.read, c.sys);
  }

  EXPECT_EQ(Mode("F"), c.modeAfter);
  EXPECT_EQ(tree.DosAttrib("F"), c.dosAttribAfter);
  EXPECT_EQ(Mode("G"), c.mode);
  EXPECT_EQ(tree.DosAttrib("G"), c.dosAttrib);
  // The list is not touched.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"G", "F*"}));
  EXPECT_EQ(applied, 0);
  EXPECT_TRUE(prompts.reports.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, AttributeCases,
    ::testing::Values(
        AttributeCase{"SetNothing", 0755, "0x20", true, false, false, false, 0755, "0x20"},
        AttributeCase{"DeleteNothing", 0555, "0x6", false, false, false, false, 0555, "0x6"},
        AttributeCase{"SetHiddenOnHidden", 0755, "0x2", true, true, false, false, 0755, "0x2"},
        AttributeCase{"DeleteReadOnlyOfWritable", 0750, "", false, false, true, false, 0750, ""},
        // The owner gets write permission back; group and others stay as they were.
        AttributeCase{"DeleteReadOnly", 0555, "", false, false, true, false, 0755, ""},
        AttributeCase{"DeleteHiddenAndSystemLeavesReadOnly", 0555, "0x6", false, true, false, true,
                      0555, ""},
        // Bits beyond the three (archive 0x20) are written back as read.
        AttributeCase{"SetAllKeepsOtherBits", 0775, "0x20", true, true, true, true, 0555, "0x26"},
        AttributeCase{"DeleteAllKeepsOtherBits", 0555, "0x26", false, true, true, true, 0755,
                      "0x20"},
        AttributeCase{"SetSystemBesideHidden", 0700, "0x2", true, false, false, true, 0700, "0x6"},
        AttributeCase{"DeleteHiddenOnly", 0755, "0x6", false, true, false, false, 0755, "0x4"}),
    [](const ::testing::TestParamInfo<AttributeCase>& info) {
      return std::string(info.param.name);
    });

// A folder that refuses a change, or is gone, does not stop the walk; one report names each
// with its reason, and the other bits and folders still change.
TEST_F(AttributeChangeTest, FailuresAreReportedOnceAndTheRestChanges) {
  tree.Dir("A");
  tree.Dir(".cache");
  tree.Dir("V");
  tree.Dir("B");
  for (const char* rel : {"A", ".cache", "V", "B"}) tree.Chmod(rel, 0555);
  tree.SetDosAttrib("B", "0x4");
  Entry("A", true);
  Entry(".cache", true);
  Entry("V", true);
  Entry("B", true);
  stdfs::remove(tree.Path("V"));

  view.DeleteAttribute(true, true, true);

  EXPECT_EQ(Mode("A"), 0755u);
  EXPECT_EQ(Mode(".cache"), 0755u) << "its read-only bit still goes";
  EXPECT_EQ(Mode("B"), 0755u);
  EXPECT_EQ(tree.DosAttrib("B"), "");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"A*", ".cache*", "V*", "B*"}));
  EXPECT_EQ(applied, 0);

  ASSERT_EQ(prompts.reports.size(), 1u);
  EXPECT_EQ(prompts.reportedOperations[0], engine::FailedOperation::AttributeChange);
  const auto& failures = prompts.reports[0];
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(Rel(failures[0].folder), ".cache");
  EXPECT_FALSE(failures[0].reason.empty());
  EXPECT_EQ(Rel(failures[1].folder), "V");
  EXPECT_FALSE(failures[1].reason.empty());
}

// The dialog is shown for the engine, and its OK acts on the engine before the call returns.
TEST_F(AttributeChangeTest, AttributeChangeShowsTheDialogForThisEngine) {
  tree.Dir("A");
  Entry("A", true);
  engine::FolderView* shownFor = nullptr;
  prompts.attributeDialog = [&](engine::FolderView& engine) {
    shownFor = &engine;
    engine.SetAttribute(true, false, true);
  };

  view.AttributeChange();

  EXPECT_EQ(prompts.attributeDialogs, 1);
  EXPECT_EQ(shownFor, &view);
  EXPECT_EQ(tree.DosAttrib("A"), "0x6");
  EXPECT_EQ(applied, 0);
}

}  // namespace
}  // namespace enginetest
