// SPDX-License-Identifier: GPL-3.0-or-later
// The engine over a real tree on every platform the core builds for: the three add modes with
// the sizes they list, a link to a folder left out of both, and deletion from the disk of a
// folder with read-only content after the confirmation and the per-folder question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "ScriptedPrompts.h"
#include "platform/text/NumberFormat.h"

namespace {

using enginetest::EngineFixture;
using enginetest::Reply;
using Paths = std::vector<std::string>;

class FolderViewOnDisk : public EngineFixture {
 protected:
  FolderViewOnDisk() {
    view.SetPrompts(&prompts);
    tree.File("R/top", 1000);
    tree.File("R/a/one", 200);
    tree.File("R/a/deep/two", 30);
    tree.File("R/b/three", 4);
    tree.File("elsewhere/big", 123456);
    tree.Link("R/link", tree.Path("elsewhere"));
  }

  // Each entry's relative key and size text, front to back.
  std::vector<std::string> Listed() const {
    std::vector<std::string> out;
    for (const auto& item : list) out.push_back(Rel(item->key) + " " + item->subItem1);
    return out;
  }

  std::string Size(double bytes) const { return platform::FormatSize(bytes); }

  enginetest::ScriptedPrompts prompts;
};

TEST_F(FolderViewOnDisk, TheThreeAddModesListTheFoldersWithTheirSizesAndNeverTheLink) {
  view.AddOne(tree.Path("R"), op);
  EXPECT_EQ(Listed(), (Paths{"R " + Size(1234)}));

  view.AllClear();
  view.AddSubFolder(tree.Path("R"), op);
  EXPECT_EQ(Listed(), (Paths{"R " + Size(1234), "R/a " + Size(230), "R/b " + Size(4)}));

  view.AllClear();
  added.clear();
  view.AddAllSubFolder(tree.Path("R"), op);
  EXPECT_EQ(Listed(), (Paths{"R " + Size(1234), "R/a " + Size(230), "R/a/deep " + Size(30),
                             "R/b " + Size(4)}));
  EXPECT_EQ(Rel(added), (Paths{"R", "R/a", "R/a/deep", "R/b"}));
}

TEST_F(FolderViewOnDisk, DeletingAFolderWithReadOnlyContentAfterTheQuestionsLeavesTheLinksTarget) {
  tree.MakeReadOnly("R/a/one");
  tree.MakeReadOnly("R/b");
  view.AddSubFolder(tree.Path("R"), op);
  list.SetSelected(3, true);  // R/b, read-only
  prompts.confirmReplies = {Reply::Yes};
  prompts.questionReplies = {Reply::Yes};

  view.DeleteFolder();

  EXPECT_EQ(prompts.questions.size(), 1u);
  EXPECT_FALSE(fs->FolderExists(tree.Path("R/b")));
  EXPECT_EQ(Rel(Keys()), (Paths{"R", "R/a"}));

  list.SetSelected(1, true);  // R itself: a read-only file below, a link to a folder elsewhere
  prompts.confirmReplies = {Reply::Yes};
  view.DeleteFolder();
  EXPECT_TRUE(fs->FileExists(tree.Path("elsewhere/big")));
  EXPECT_FALSE(fs->FolderExists(tree.Path("R/a")));
}

}  // namespace
