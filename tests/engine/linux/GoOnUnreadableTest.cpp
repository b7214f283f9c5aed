// SPDX-License-Identifier: GPL-3.0-or-later
// Going on past folders that cannot be read (skip_unreadable): on real trees with folders of
// mode 000 and 0444, read without root's permission override, and a folder removed from an
// Adding event. With the setting on the rest is listed, the sizes above what was missed are
// marked as lower bounds and the skipped folders are reported once; off, the add ends as it
// always did and its message names the option.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/AddError.h"
#include "engine/EngineFixture.h"
#include "engine/FolderPrompts.h"
#include "engine/ListExport.h"
#include "engine/Messages.h"
#include "engine/ScriptedPrompts.h"
#include "engine/SettingKeys.h"
#include "engine/list/ListViewColumnSort.h"
#include "fixtures/NoPermissionOverride.h"

namespace {

using enginetest::EngineFixture;
using Paths = std::vector<std::string>;

class GoOnUnreadable : public EngineFixture {
 protected:
  GoOnUnreadable() { view.SetPrompts(&prompts); }

  void GoOn(bool on) {
    op.Set(engine::SettingKeys::kGoOnUnreadable.name, std::int64_t{on ? 1 : 0});
  }
  // The list as "path size", relative to the tree.
  Paths Listed() const {
    Paths rows;
    for (const auto& item : list) rows.push_back(Rel(item->key) + " " + item->subItem1);
    return rows;
  }
  Paths SkippedPaths() const {
    Paths paths;
    for (const engine::FolderFailure& skipped : view.Skipped()) paths.push_back(Rel(skipped.path));
    return paths;
  }

  enginetest::ScriptedPrompts prompts;
};

// R/a/locked cannot be opened; R/c can be listed but its entries not examined (no search
// permission), so R/c's own files are missed too.
//   R/a/f 10, R/a/locked/g 5, R/a/x/h 7, R/b/i 20, R/c/j 3
TEST_F(GoOnUnreadable, TheRestIsListedAndOnlyTheFoldersAboveWhatWasMissedAreMarked) {
  tree.File("R/a/f", 10);
  tree.File("R/a/locked/g", 5);
  tree.File("R/a/x/h", 7);
  tree.File("R/b/i", 20);
  tree.File("R/c/j", 3);
  tree.Chmod("R/a/locked", 0);
  tree.Chmod("R/c", 0444);
  fixtures::NoPermissionOverride enforce;
  fixtures::ExpectPermissionsEnforced();

  // Off: the add ends at the first size, naming a folder it missed, the message naming the
  // option.
  std::string lockedReason;
  try {
    view.AddAllSubFolder(tree.Path("R"), op);
    FAIL() << "the add went on with the setting off";
  } catch (const engine::AddError& error) {
    // Which of the two a sum meets first depends on the order the directory lists them.
    EXPECT_TRUE(Rel(error.Subject()) == "R/a/locked" || Rel(error.Subject()) == "R/c")
        << error.Subject();
    lockedReason = error.Reason();  // permission denied, for either
    EXPECT_EQ(std::string(error.what()),
              engine::messages::AddStoppedUnreadable(error.Subject(), error.Reason()) +
                  engine::messages::kGoOnUnreadableHint);
  }
  EXPECT_TRUE(list.Count() == 0 && prompts.skippedReports.empty());

  GoOn(true);
  view.AddAllSubFolder(tree.Path("R"), op);
  EXPECT_EQ(Listed(), (Paths{"R ≧37", "R/a ≧17", "R/a/x 7", "R/b 20", "R/c ≧0"}));
  EXPECT_EQ(SkippedPaths(), (Paths{"R/a/locked", "R/c"}));
  EXPECT_EQ(view.Skipped()[0].reason, lockedReason);
  EXPECT_EQ(view.Skipped()[1].reason, lockedReason);
  ASSERT_EQ(prompts.skippedReports.size(), 1u);
  EXPECT_EQ(prompts.skippedReports[0].size(), 2u);

  // The tool tips say why: a folder below that could not be read, or the folder's own entries.
  const engine::ListItem& top = list.Item(std::string_view(tree.Path("R")));
  EXPECT_NE(top.SizeNote().find(engine::messages::kAtLeastBelow), std::string::npos);
  EXPECT_NE(top.SizeNote().find(tree.Path("R/a/locked")), std::string::npos);
  EXPECT_NE(list.Item(std::string_view(tree.Path("R/c")))
                .SizeNote()
                .find(engine::messages::kAtLeastOwnEntries),
            std::string::npos);
  EXPECT_TRUE(list.Item(std::string_view(tree.Path("R/b"))).SizeNote().empty());

  // Sorting by size sorts the numbers, marks or not, and keeps the marks; the export writes
  // the number and the fourth field on exactly the marked rows.
  engine::SortByColumnClick(list, 2);
  if (list.Item(1).subItem1 != "≧0") engine::SortByColumnClick(list, 2);
  EXPECT_EQ(Listed(), (Paths{"R/c ≧0", "R/a/x 7", "R/a ≧17", "R/b 20", "R ≧37"}));
  const std::string text = engine::ListText(list, engine::ListTextForm::kTabsBare);
  EXPECT_NE(text.find("\t37\t" + tree.Path("R") + "\t≧\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\t20\t" + tree.Path("R/b") + "\n"), std::string::npos) << text;
}

// The chosen folder itself unreadable: nothing to go on with, the add ends as before (no hint:
// the option is on already). A bad setting never gets the hint.
TEST_F(GoOnUnreadable, TheChosenFolderUnreadableOrABadSettingStillEndsTheAdd) {
  tree.File("R/f", 1);
  tree.Chmod("R", 0);
  fixtures::NoPermissionOverride enforce;
  fixtures::ExpectPermissionsEnforced();
  GoOn(true);
  try {
    view.AddOne(tree.Path("R"), op);
    FAIL() << "an unreadable chosen folder was listed";
  } catch (const engine::AddError& error) {
    EXPECT_EQ(error.Subject(), tree.Path("R"));
    EXPECT_EQ(std::string(error.what()).find(engine::messages::kGoOnUnreadableHint),
              std::string::npos);
  }
  GoOn(false);
  op.Set(engine::SettingKeys::kSizeMin.name, std::string("1,5"));
  op.Set(engine::SettingKeys::kByteMin.name, std::int64_t{1});
  tree.Chmod("R", 0755);
  try {
    view.AddOne(tree.Path("R"), op);
    FAIL() << "a size that is no number was used";
  } catch (const engine::AddError& error) {
    EXPECT_EQ(std::string(error.what()).find(engine::messages::kGoOnUnreadableHint),
              std::string::npos);
  }
}

// A folder removed from an Adding event, after the sum: skipped and reported; the folder
// listed above it loses its bytes as after a deletion (it shows what is there, unmarked).
// Off, the designed ending with the hint.
TEST_F(GoOnUnreadable, AFolderRemovedDuringTheAddIsSkippedAndTheSizesAboveLoseIt) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "on" : "off");
    std::filesystem::remove_all(tree.Path("R"));
    view.AllClear();
    tree.File("R/a/f", 10);
    tree.File("R/b/g", 4);
    tree.File("R/b/deep/h", 2);
    tree.File("R/c/i", 1);
    onAdding = [&](const std::string& path) {
      if (path == tree.Path("R/a")) std::filesystem::remove_all(tree.Path("R/b"));
    };
    GoOn(on);
    if (!on) {
      try {
        view.AddAllSubFolder(tree.Path("R"), op);
        FAIL() << "the add went on past a vanished folder";
      } catch (const engine::AddError& error) {
        EXPECT_EQ(Rel(error.Subject()), "R/b");
        EXPECT_EQ(std::string(error.what()),
                  engine::messages::AddStoppedUnreadable(error.Subject(),
                                                         engine::messages::kGoneBeforeListed) +
                      engine::messages::kGoOnUnreadableHint);
      }
      EXPECT_EQ(Listed(), (Paths{"R 17", "R/a 10"}));
      continue;
    }
    view.AddAllSubFolder(tree.Path("R"), op);
    EXPECT_EQ(Listed(), (Paths{"R 11", "R/a 10", "R/c 1"}));
    EXPECT_EQ(SkippedPaths(), (Paths{"R/b"}));
    EXPECT_EQ(view.Skipped()[0].reason, engine::messages::kGoneBeforeListed);
    EXPECT_EQ(prompts.skippedReports.size(), 1u);
  }
}

// More folders skipped than the report lists: 100 lines of them, then the count of the rest.
TEST_F(GoOnUnreadable, TheReportListsAHundredFoldersThenCountsTheRest) {
  constexpr int kLocked = 105;
  for (int i = 0; i < kLocked; ++i) {
    const std::string name = "R/locked" +
                             std::string(i < 10    ? "00"
                                         : i < 100 ? "0"
                                                   : "") +
                             std::to_string(i);
    tree.Dir(name);
    tree.Chmod(name, 0);
  }
  tree.File("R/open/f", 6);
  fixtures::NoPermissionOverride enforce;
  fixtures::ExpectPermissionsEnforced();
  GoOn(true);
  view.AddAllSubFolder(tree.Path("R"), op);
  EXPECT_EQ(Listed(), (Paths{"R ≧6", "R/open 6"}));
  ASSERT_EQ(prompts.skippedReports.size(), 1u);
  ASSERT_EQ(prompts.skippedReports[0].size(), static_cast<std::size_t>(kLocked));

  const std::string report = engine::SkippedReportText(prompts.skippedReports[0]);
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; start < report.size(); start = end + 1) {
    end = report.find('\n', start);
    lines.push_back(report.substr(start, end - start));
  }
  ASSERT_EQ(lines.size(), 2u + engine::kSkippedShown + 1u);
  EXPECT_EQ(lines[0], engine::messages::kSkippedFolders);
  EXPECT_EQ(lines[2].rfind(tree.Path("R/locked000") + "  （", 0), 0u) << lines[2];
  EXPECT_EQ(lines[101].rfind(tree.Path("R/locked099") + "  （", 0), 0u) << lines[101];
  EXPECT_EQ(lines.back(), "ほか 5 件");
}

}  // namespace
