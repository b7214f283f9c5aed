// SPDX-License-Identifier: GPL-3.0-or-later
// What the add's sum records of each folder it has open, and what the walk after it does
// with that: a folder moved away and another folder put at its path between the sum and its
// listing is caught by comparing the identity the sum read with the one the listing reads
// (the add ends naming it, or, going on, it is skipped as a vanished one); the attribute
// bits the filters test come from the sum, and bits a map replaced during the walk asks for
// that the sum did not read come from the disk.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/AddError.h"
#include "engine/EngineFixture.h"
#include "engine/FolderPrompts.h"
#include "engine/Messages.h"
#include "engine/ScriptedPrompts.h"
#include "engine/SettingKeys.h"

namespace {

using enginetest::EngineFixture;
using Paths = std::vector<std::string>;
namespace stdfs = std::filesystem;

class SummedFacts : public EngineFixture {
 protected:
  SummedFacts() { view.SetPrompts(&prompts); }

  Paths Listed() const {
    Paths rows;
    for (const auto& item : list) rows.push_back(Rel(item->key) + " " + item->subItem1);
    return rows;
  }

  enginetest::ScriptedPrompts prompts;
};

// R/b (4 bytes) is renamed away from the Adding event of R/a and a new R/b (7 bytes) made in
// its place: neither the old folder's summed size nor the new folder is listed under R/b.
// With every filter off, and with the first-run filters (the sum then also read the bits).
TEST_F(SummedFacts, AFolderSwappedForAnotherAfterTheSumEndsTheAddOrIsSkipped) {
  for (bool goOn : {false, true}) {
    for (bool firstRun : {false, true}) {
      SCOPED_TRACE(std::string(goOn ? "going on" : "ending") + (firstRun ? ", first run" : ""));
      stdfs::remove_all(tree.Path("R"));
      stdfs::remove_all(tree.Path("old-b"));
      view.AllClear();
      prompts.skippedReports.clear();
      tree.File("R/a/f", 10);
      tree.File("R/b/g", 4);
      tree.File("R/c/i", 1);
      op.Set(engine::SettingKeys::kGoOnUnreadable.name, std::int64_t{goOn ? 1 : 0});
      op.Set(engine::SettingKeys::kFlrSystem.name, std::int64_t{firstRun ? 1 : 0});
      onAdding = [&](const std::string& path) {
        if (path != tree.Path("R/a")) return;
        stdfs::rename(tree.Path("R/b"), tree.Path("old-b"));
        tree.File("R/b/new", 7);
      };
      if (!goOn) {
        try {
          view.AddAllSubFolder(tree.Path("R"), op);
          ADD_FAILURE() << "a folder swapped for another was listed";
        } catch (const engine::AddError& error) {
          EXPECT_EQ(error.Subject(), tree.Path("R/b"));
          EXPECT_EQ(std::string(error.what()),
                    engine::messages::AddStoppedUnreadable(
                        error.Subject(), engine::messages::kReplacedBeforeListed) +
                        engine::messages::kGoOnUnreadableHint);
        }
        EXPECT_EQ(Listed(), (Paths{"R 15", "R/a 10"}));
        continue;
      }
      view.AddAllSubFolder(tree.Path("R"), op);
      // R shows the summed bytes less the swapped folder's, as after a removal.
      EXPECT_EQ(Listed(), (Paths{"R 11", "R/a 10", "R/c 1"}));
      ASSERT_EQ(view.Skipped().size(), 1u);
      EXPECT_EQ(view.Skipped()[0].path, tree.Path("R/b"));
      EXPECT_EQ(view.Skipped()[0].reason, engine::messages::kReplacedBeforeListed);
      EXPECT_EQ(prompts.skippedReports.size(), 1u);
    }
  }
}

// The same folder still there after the sum, its attributes changed meanwhile, is listed: the
// identity compared is the folder's, not its contents' or its mode's.
TEST_F(SummedFacts, AFolderChangedInPlaceAfterTheSumIsStillListed) {
  tree.File("R/a/f", 10);
  tree.File("R/b/g", 4);
  onAdding = [&](const std::string& path) {
    if (path != tree.Path("R/a")) return;
    tree.File("R/b/more", 3);
    tree.Chmod("R/b", 0555);
  };
  view.AddAllSubFolder(tree.Path("R"), op);
  EXPECT_EQ(Listed(), (Paths{"R 14", "R/a 10", "R/b 4"}));
  tree.Chmod("R/b", 0755);
}

// The sum read the hidden bit only; a map replaced while the walk yields turns the system
// filter on as well: R/s, marked system, is then read from the disk and kept out, and R/h
// still answers from the sum.
TEST_F(SummedFacts, BitsTheSumDidNotReadAreReadFromTheDisk) {
  tree.Dir("R/a");
  tree.Dir("R/h");
  tree.Dir("R/s");
  tree.Dir("R/t");
  tree.SetDosAttrib("R/h", "0x2");
  tree.SetDosAttrib("R/s", "0x4");
  op.Set(engine::SettingKeys::kFlrHidden.name, std::int64_t{1});
  engine::Settings replaced = op;
  replaced.Set(engine::SettingKeys::kFlrSystem.name, std::int64_t{1});
  onAdding = [&](const std::string& path) {
    if (path == tree.Path("R/a")) op = replaced;
  };
  view.AddAllSubFolder(tree.Path("R"), op);
  EXPECT_EQ(Listed(), (Paths{"R 0", "R/a 0", "R/t 0"}));
}

}  // namespace
