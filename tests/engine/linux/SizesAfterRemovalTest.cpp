// SPDX-License-Identifier: GPL-3.0-or-later
// After a deletion or a move to the trash, the listed folders that held what left show sizes
// lowered by it: the same sizes a fresh add of the tree gives.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/DeleteFolderFixture.h"
#include "fixtures/OwnHome.h"
#include "platform/FolderTrash.h"

namespace enginetest {
namespace {

// The paths in selected are relative to the test tree's root; name becomes part of the test's
// name, so it may hold only letters, digits and underscores.
struct RemovalCase {
  const char* name;
  bool trash;
  std::vector<const char*> selected;
};

class SizesAfterRemoval : public DeleteFolderTest,
                          public ::testing::WithParamInterface<RemovalCase> {
 protected:
  static void SetUpTestSuite() { fixtures::OwnHome::Enter(); }
  static void TearDownTestSuite() { fixtures::OwnHome::Leave(); }

  // Key to size text, as an add of the tree lists it now.
  std::map<std::string, std::string> FreshSizes() {
    // A second list and view over the same file system and settings, so nothing kept from the
    // first add can reach these sizes.
    engine::ListView fresh;
    engine::FolderView other(*fs);
    other.ListViewObject(&fresh);
    other.AddAllSubFolder(tree.Path("top"), op);
    std::map<std::string, std::string> sizes;
    for (const auto& item : fresh) sizes[item->key] = item->subItem1;
    return sizes;
  }

  std::unique_ptr<platform::FolderTrash> trash = platform::CreateFolderTrash();
};

// Before the removal top is 11122, top/a 11107 and top/a/b 11000. With top/a/b and top/a/b/c both
// selected, 11000 must come off once, leaving top 122 and top/a 107; taking off the 10000 of c as
// well would count it twice.
TEST_P(SizesAfterRemoval, AreThoseOfAFreshAdd) {
  const RemovalCase& c = GetParam();
  tree.File("top/f", 10);
  tree.File("top/a/f", 100);
  tree.File("top/a/b/f", 1000);
  tree.File("top/a/b/c/f", 10000);
  tree.File("top/a/e/f", 7);
  tree.File("top/d/f", 5);
  tree.Link("top/link", tree.Path("top/a/b"));
  view.AddAllSubFolder(tree.Path("top"), op);
  // A fresh add is not expected to list the link, so it is entered by hand. Its target holds
  // 11000, which must not come off when only the link goes.
  Entry("top/link", false);
  for (int p = 1; p <= list.Count(); ++p) {
    for (const char* rel : c.selected) {
      if (list.Item(p).key == tree.Path(rel)) list.SetSelected(p, true);
    }
  }
  prompts.confirmReplies = {Reply::Yes};
  view.SetTrash(trash.get());

  if (c.trash) {
    view.TrashFolder();
  } else {
    view.DeleteFolder();
  }

  // Notices may be reported; any other failure fails the case and prints its reason.
  for (const auto& report : prompts.reports) {
    for (const auto& failure : report) EXPECT_TRUE(failure.notice) << failure.reason;
  }
  std::map<std::string, std::string> shown;
  for (const auto& item : list) {
    if (item->key != tree.Path("top/link")) shown[item->key] = item->subItem1;
  }
  // Keys are compared along with sizes, so a removed folder that is still listed fails too.
  EXPECT_EQ(shown, FreshSizes());
}

INSTANTIATE_TEST_SUITE_P(
    Listed, SizesAfterRemoval,
    ::testing::Values(RemovalCase{"NestedDeleted", false, {"top/a/b", "top/a/b/c"}},
                      RemovalCase{"NestedTrashed", true, {"top/a/b", "top/a/b/c"}},
                      RemovalCase{"SiblingsDeleted", false, {"top/a", "top/d"}},
                      RemovalCase{"DeepestTrashed", true, {"top/a/b/c", "top/a/e"}},
                      RemovalCase{"LinkDeletedLowersNothing", false, {"top/link"}}),
    [](const ::testing::TestParamInfo<RemovalCase>& info) { return info.param.name; });

}  // namespace
}  // namespace enginetest
