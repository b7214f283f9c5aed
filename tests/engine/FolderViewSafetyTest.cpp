// SPDX-License-Identifier: GPL-3.0-or-later
// The engine at the edges that once lost or destroyed folders: paths that are no plain full
// paths, paths longer than the system takes in one call, folders removed while an add runs,
// entries that are links, drives that cannot tell their size. Real trees on disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "EngineFixture.h"
#include "ScriptedPrompts.h"
#include "engine/AddError.h"
#include "engine/SettingKeys.h"
#include "fixtures/NoPermissionOverride.h"
#include "platform/os/linux/PosixFileSystem.h"
#include "platform/text/SystemErrorText.h"

namespace enginetest {
namespace {

namespace stdfs = std::filesystem;
using Paths = std::vector<std::string>;

bool OnDisk(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

class FolderViewSafety : public EngineFixture {
 protected:
  FolderViewSafety() { view.SetPrompts(&prompts); }
  ScriptedPrompts prompts;
};

// Adding "." (as a relative drop once did) lists nothing, and deleting an entry "." or a
// relative one touches nothing: the working folder stays whole.
TEST_F(FolderViewSafety, RelativePathsAreNeitherAddedNorDeleted) {
  tree.File("work/sub/keep", 1);
  tree.File("work/b/keep", 1);
  const int saved = ::open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::chdir(tree.Path("work").c_str()), 0);
  for (const char* path : {".", "sub", "a/../b", "./sub"}) {
    view.AddOne(path, op);
    view.AddSubFolder(path, op);
    view.AddAllSubFolder(path, op);
  }
  EXPECT_TRUE(added.empty());
  EXPECT_EQ(list.Count(), 0);

  for (const char* path : {".", "sub", "a/../b"}) list.SetSelected(list.Add(path, path), true);
  prompts.confirmReplies = {Reply::Yes};
  view.DeleteFolder();
  ASSERT_EQ(::fchdir(saved), 0);
  ::close(saved);
  EXPECT_TRUE(OnDisk(tree.Path("work/sub/keep")));
  EXPECT_TRUE(OnDisk(tree.Path("work/b/keep")));
}

// A tree 30 levels of 200-character names deep (over 4,096 bytes of path) is added whole,
// sized and deleted; an entry leaves the list only when its folder is verified gone, and one
// whose folder cannot be examined stays and is reported.
TEST_F(FolderViewSafety, LongPathsAreListedDeletedAndChanged) {
  const std::string name(200, 'x');
  std::string rel = "top";
  tree.File(rel + "/f", 2);
  int fd = ::open(tree.Path(rel).c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  for (int i = 0; i < 30; ++i) {
    ASSERT_EQ(::mkdirat(fd, name.c_str(), 0755), 0);
    int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(fd);
    fd = next;
    ASSERT_GE(fd, 0);
    int file = ::openat(fd, "f", O_WRONLY | O_CREAT, 0644);
    ASSERT_EQ(::ftruncate(file, 2), 0);
    ::close(file);
    rel += "/" + name;
  }
  ::close(fd);

  view.AddAllSubFolder(tree.Path("top"), op);
  ASSERT_EQ(list.Count(), 31);
  EXPECT_EQ(list.Item(1).subItem1, "62");
  EXPECT_EQ(list.Item(31).key, tree.Path(rel));
  EXPECT_EQ(list.Item(31).subItem1, "2");

  // The deepest folder alone is selected: it is deleted, and the other 30 entries stay.
  list.SetSelected(31, true);
  list.SetSelected(30, true);
  prompts.attributeDialog = [](engine::FolderView& engine) {
    engine.SetAttribute(false, true, false);
  };
  view.AttributeChange();
  struct stat st {};
  EXPECT_TRUE(prompts.reports.empty());
  const std::string deepest = tree.Path(rel);
  EXPECT_EQ(fs->GetFolder(deepest).Attributes() & platform::kAttrReadOnly, platform::kAttrReadOnly);
  list.SetSelected(30, false);

  prompts.confirmReplies = {Reply::Yes};
  prompts.questionReplies = {Reply::Yes};  // it is read-only now
  view.DeleteFolder();
  EXPECT_TRUE(prompts.reports.empty());
  EXPECT_FALSE(fs->FolderExists(deepest));
  EXPECT_EQ(list.Count(), 30);
  EXPECT_EQ(::stat(tree.Path("top/f").c_str(), &st), 0);

  // A folder that cannot be examined (its parent locked) is neither dropped nor passed over.
  tree.Dir("locked/inner");
  Entry("locked/inner", false);
  tree.Chmod("locked", 0);
  {
    fixtures::NoPermissionOverride noOverride;
    fixtures::ExpectPermissionsEnforced();
    prompts.confirmReplies = {Reply::Yes};
    view.DeleteFolder();
  }
  tree.Chmod("locked", 0755);
  EXPECT_EQ(list.Count(), 31);
  ASSERT_EQ(prompts.reports.size(), 1u);
  ASSERT_EQ(prompts.reports[0].size(), 1u);
  EXPECT_EQ(prompts.reports[0][0].folder, tree.Path("locked/inner"));
  EXPECT_EQ(prompts.reports[0][0].reason, platform::SystemErrorReason(EACCES));
}

// With every filter off nothing else reads the disk for a folder whose size is known: a
// folder removed during an Adding event must still not be listed, and the add ends naming it.
TEST_F(FolderViewSafety, AFolderRemovedDuringAddingEndsTheAddNamingIt) {
  tree.File("R/a/file", 1);
  tree.File("R/b/file", 1);
  tree.File("R/c/file", 1);
  onAdding = [&](const std::string& path) {
    if (path == tree.Path("R/a")) stdfs::remove_all(tree.Path("R/b"));
  };
  try {
    view.AddAllSubFolder(tree.Path("R"), op);
    ADD_FAILURE() << "the add went on past a folder that was gone";
  } catch (const engine::AddError& error) {
    EXPECT_EQ(error.Subject(), tree.Path("R/b"));
    EXPECT_NE(std::string(error.what()).find(tree.Path("R/b")), std::string::npos);
  }
  EXPECT_EQ(Rel(Keys()), (Paths{"R", "R/a"}));
}

// What the walk looks at for each folder it lists, with any attribute filter or none (the
// attribute record is then read so that it only reaches a folder): a folder gone or replaced
// by a file or a link that leads to no folder since its size was summed ends the add naming
// it; one replaced by a link to a folder is listed as that link, with the link's identity.
struct Replacement {
  const char* name;
  void (*replace)(fixtures::TempTree& tree);
  bool listed;  // listed as a link rather than ending the add
};

struct FilterSet {
  const char* name;
  const engine::SettingKey* key;  // the one filter on; none: every filter off
};

class FolderViewReplacedBeforeListed
    : public EngineFixture,
      public ::testing::WithParamInterface<std::tuple<Replacement, FilterSet>> {};

TEST_P(FolderViewReplacedBeforeListed, EndsTheAddOrListsWhatIsThereNow) {
  const auto& [replacement, filters] = GetParam();
  tree.File("R/a/file", 1);
  tree.File("R/b/file", 1);
  tree.File("R/c/file", 1);
  if (filters.key != nullptr) op.Set(filters.key->name, std::int64_t{1});
  onAdding = [&](const std::string& path) {
    if (path == tree.Path("R/a")) replacement.replace(tree);
  };
  if (!replacement.listed) {
    try {
      view.AddAllSubFolder(tree.Path("R"), op);
      ADD_FAILURE() << "the add went on past a folder that was no longer there";
    } catch (const engine::AddError& error) {
      EXPECT_EQ(error.Subject(), tree.Path("R/b"));
    }
    EXPECT_EQ(Rel(Keys()), (Paths{"R", "R/a"}));
    return;
  }
  view.AddAllSubFolder(tree.Path("R"), op);
  ASSERT_EQ(Rel(Keys()), (Paths{"R", "R/a", "R/b", "R/c"}));
  struct stat own {};
  ASSERT_EQ(::lstat(tree.Path("R/b").c_str(), &own), 0);
  const platform::FolderIdentity& identity = list.Item(3).identity;
  EXPECT_TRUE(identity.known);
  EXPECT_TRUE(identity.link);
  EXPECT_EQ(identity.volume, static_cast<std::uint64_t>(own.st_dev));
  EXPECT_EQ(identity.fileLow, static_cast<std::uint64_t>(own.st_ino));
}

const engine::SettingKey kReadOnly = engine::SettingKeys::kFlrReadOnly;
const engine::SettingKey kHidden = engine::SettingKeys::kFlrHidden;
const engine::SettingKey kSystem = engine::SettingKeys::kFlrSystem;

INSTANTIATE_TEST_SUITE_P(Cases, FolderViewReplacedBeforeListed,
                         ::testing::Combine(
                             ::testing::Values(Replacement{"Removed",
                                                           [](fixtures::TempTree& t) {
                                                             stdfs::remove_all(t.Path("R/b"));
                                                           },
                                                           false},
                                               Replacement{"ByAFile",
                                                           [](fixtures::TempTree& t) {
                                                             stdfs::remove_all(t.Path("R/b"));
                                                             t.File("R/b", 3);
                                                           },
                                                           false},
                                               Replacement{"ByALinkToAFile",
                                                           [](fixtures::TempTree& t) {
                                                             stdfs::remove_all(t.Path("R/b"));
                                                             t.Link("R/b", t.Path("R/a/file"));
                                                           },
                                                           false},
                                               Replacement{"ByALinkToNothing",
                                                           [](fixtures::TempTree& t) {
                                                             stdfs::remove_all(t.Path("R/b"));
                                                             t.Link("R/b", t.Path("R/nothing"));
                                                           },
                                                           false},
                                               Replacement{"ByALinkToAFolder",
                                                           [](fixtures::TempTree& t) {
                                                             stdfs::remove_all(t.Path("R/b"));
                                                             t.Dir("elsewhere");
                                                             t.Link("R/b", t.Path("elsewhere"));
                                                           },
                                                           true}),
                             ::testing::Values(FilterSet{"NoFilter", nullptr},
                                               FilterSet{"System", &kSystem},
                                               FilterSet{"Hidden", &kHidden},
                                               FilterSet{"ReadOnly", &kReadOnly})),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  std::get<1>(info.param).name;
                         });

// Deleting an entry that is a link to a folder removes the link; the report says the folder
// it led to was kept, naming the entry.
TEST_F(FolderViewSafety, ALinkEntrysDeletionTellsThatItsFolderWasKept) {
  tree.File("target/keep", 5);
  tree.Link("alias", tree.Path("target"));
  Entry("alias", true);
  prompts.confirmReplies = {Reply::Yes};
  view.DeleteFolder();
  EXPECT_FALSE(OnDisk(tree.Path("alias")));
  EXPECT_TRUE(OnDisk(tree.Path("target/keep")));
  EXPECT_EQ(list.Count(), 0);
  ASSERT_EQ(prompts.reports.size(), 1u);
  ASSERT_EQ(prompts.reports[0].size(), 1u);
  const engine::FolderFailure& notice = prompts.reports[0][0];
  EXPECT_TRUE(notice.notice);
  EXPECT_EQ(notice.folder, tree.Path("alias"));
  EXPECT_NE(notice.reason.find("リンク先のフォルダは削除せずに残っています"), std::string::npos)
      << notice.reason;
  const std::string text =
      engine::FailureReportText(engine::FailedOperation::Delete, prompts.reports[0]);
  EXPECT_EQ(text.find("削除できませんでした"), std::string::npos) << text;
  EXPECT_NE(text.find(tree.Path("alias")), std::string::npos) << text;
}

// A drive whose sizes cannot be read (here a mount point the table lists but that is not
// there, so statvfs fails) gives no entry and raises no Adding; once it was listed as
// "(path)" with size 0.
TEST_F(FolderViewSafety, ADriveThatCannotTellItsSizeIsNotListed) {
  const std::string dead = tree.Path("dead-mount");
  const std::string live = tree.Dir("live-mount");
  std::ofstream(tree.Path("mountinfo")) << "30 1 0:99 / " << dead << " rw - nfs server:/x rw\n"
                                        << "31 1 0:98 / " << live << " rw - tmpfs tmpfs rw\n";
  platform::posix::PosixFileSystem tables({tree.Path("mountinfo"), tree.Path("no-labels")});
  engine::FolderView engine(tables);
  engine.ListViewObject(&list);
  std::vector<std::string> events;
  engine.Adding = [&](const std::string& path) { events.push_back(path); };
  ASSERT_TRUE(tables.DriveExists(dead));
  EXPECT_NO_THROW(engine.AddOne(dead, op));
  // The other two go on to the drive's root folder, which cannot be read either: that ends
  // the add with the error, as for any folder.
  for (auto add : {&engine::FolderView::AddSubFolder, &engine::FolderView::AddAllSubFolder}) {
    EXPECT_THROW((engine.*add)(dead, op), engine::AddError);
  }
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(list.Count(), 0);
  engine.AddOne(live, op);  // a drive that answers is listed as ever
  EXPECT_EQ(events, (Paths{live}));
}

}  // namespace
}  // namespace enginetest
