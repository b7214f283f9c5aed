// SPDX-License-Identifier: GPL-3.0-or-later
// Linux only: the settings store where the file's place is a symbolic link, has an owner and
// permission bits of its own, cannot be read or written for its permissions, or lies on a
// full disk (a tmpfs mounted for the test).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/NoPermissionOverride.h"
#include "fixtures/ScratchMount.h"
#include "fixtures/TempTree.h"
#include "settings/SettingsStoreFixture.h"
#include "settings/SettingsTestSupport.h"

namespace {

using settings::SettingsFileFailure;
using settings_test::FakeCheck;
using settings_test::FakeDialog;
using settings_test::FakeList;
using settings_test::FakeText;
using settings_test::FakeUnit;
using settings_test::kDefaultFile;
using settings_test::ReadBytes;
using settings_test::SettingsStore;
using settings_test::Shown;
using settings_test::WriteBytes;

TEST_F(SettingsStore, ASymbolicLinkStaysAndTheFileItPointsToIsReplaced) {
  std::string real = tree.Path("real.ini");
  WriteBytes(real, kDefaultFile);
  tree.Link("quillmo.ini", real);
  chmod(real.c_str(), 0640);
  dialog.combo1.index = 1;
  store.SaveSettings();

  EXPECT_TRUE(std::filesystem::is_symlink(path));
  EXPECT_EQ(ReadBytes(real).substr(0, 14), "\"byte_min\",1\r\n");
  struct stat info {};
  ASSERT_EQ(stat(real.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);  // the user's permissions stay
  EXPECT_TRUE(failures.empty());
}

// A save by another account (root, for one) gives the file back to its owner and group, so
// the owner can still save afterwards.
TEST_F(SettingsStore, ASaveKeepsTheFilesOwnerAndGroup) {
  WriteBytes(path, kDefaultFile);
  constexpr uid_t kOwner = 4242;
  constexpr gid_t kGroup = 4343;
  ASSERT_EQ(chown(path.c_str(), kOwner, kGroup), 0)
      << "giving the file to another owner needs root: " << std::strerror(errno);
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  dialog.combo1.index = 3;
  store.SaveSettings();

  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(ReadBytes(path).substr(0, 14), "\"byte_min\",3\r\n");
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, kOwner);
  EXPECT_EQ(info.st_gid, kGroup);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A link whose file is missing (moved away, not created yet) is written through: the file it
// points to is created, and the link stays a link. Relative links are read from the link's
// folder, and a chain of links is followed to its end.
TEST_F(SettingsStore, ADanglingLinkIsWrittenThrough) {
  tree.Dir("elsewhere");
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link -> target, made in order
    std::string file;                                        // where the settings land
  };
  const Case cases[] = {
      {"relative", {{"quillmo.ini", "elsewhere/real.ini"}}, tree.Path("elsewhere/real.ini")},
      {"chain",
       {{"quillmo.ini", tree.Path("hop.ini")}, {"hop.ini", "elsewhere/end.ini"}},
       tree.Path("elsewhere/end.ini")},
  };
  for (const Case& c : cases) {
    failures.clear();
    dialog.text3.text.clear();
    std::filesystem::remove(path);
    for (const auto& [link, target] : c.links) tree.Link(link, target);
    ASSERT_FALSE(std::filesystem::exists(path)) << c.name;  // dangling

    // The first run writes the first run's file; a later load that finds no file writes the
    // controls' values, every row of the table.
    store.LoadSettings();
    EXPECT_TRUE(failures.empty()) << c.name;
    EXPECT_EQ(ReadBytes(c.file), &c == &cases[0] ? kDefaultFile : settings_test::FileWith())
        << c.name;
    dialog.text3.text = "tmp";
    store.SaveSettings();
    EXPECT_TRUE(std::filesystem::is_symlink(path)) << c.name;
    EXPECT_NE(ReadBytes(c.file).find("\"noname\",\"tmp\""), std::string::npos) << c.name;
    EXPECT_EQ(Shown(store.Settings(), "noname"), "\"tmp\"") << c.name;
    for (const auto& entry : std::filesystem::directory_iterator(tree.Path("elsewhere"))) {
      EXPECT_EQ(entry.path().extension(), ".ini")
          << c.name << ": " << entry.path();  // no temporary left
    }
    for (const auto& [link, target] : c.links) std::filesystem::remove(tree.Path(link));
  }
}

// Files that cannot be read or written: the user hears of it, with the file and the reason,
// and nothing is lost.
class SettingsStoreWithoutPermission : public SettingsStore {
 protected:
  void SetUp() override { fixtures::ExpectPermissionsEnforced(); }
  fixtures::NoPermissionOverride noOverride;
};

TEST_F(SettingsStoreWithoutPermission, AFailedSaveKeepsTheOldFileAndTheUserConfirmedValuesApply) {
  struct Case {
    const char* name;
    bool lockFolder;  // else the file itself is read-only
  };
  for (const Case c : {Case{"read-only folder", true}, Case{"read-only file", false}}) {
    failures.clear();
    WriteBytes(path, kDefaultFile);
    store.LoadSettings();
    if (c.lockFolder)
      tree.Chmod(".", 0555);
    else
      tree.Chmod("quillmo.ini", 0444);

    dialog.combo1.index = 2;
    dialog.text1.text = "10";
    store.SaveSettings();

    ASSERT_EQ(failures.size(), 1u) << c.name;
    EXPECT_EQ(failures[0].operation, SettingsFileFailure::Operation::kWrite) << c.name;
    EXPECT_EQ(failures[0].path, path) << c.name;
    EXPECT_EQ(failures[0].reason, "アクセスが拒否されました。") << c.name;
    EXPECT_EQ(ReadBytes(path), kDefaultFile) << c.name;
    EXPECT_TRUE(Leftovers().empty()) << c.name;
    EXPECT_EQ(Shown(store.Settings(), "byte_min"), "2") << c.name;
    EXPECT_EQ(Shown(store.Settings(), "size_min"), "\"10\"") << c.name;

    tree.Chmod(".", 0755);
    tree.Chmod("quillmo.ini", 0644);
  }
}

TEST_F(SettingsStoreWithoutPermission, AFirstRunInAReadOnlyFolderReportsOnceAndKeepsTheDefaults) {
  tree.Chmod(".", 0555);
  store.LoadSettings();
  tree.Chmod(".", 0755);

  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].operation, SettingsFileFailure::Operation::kWrite);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(store.Settings().Size(), engine::SettingKeys::kAll.size());
  EXPECT_EQ(Shown(store.Settings(), "flr_system"), "1");
}

TEST_F(SettingsStoreWithoutPermission, AnUnreadableFileChangesNoValue) {
  WriteBytes(path, "\"byte_min\",2\r\n\"noname\",\"tmp\"\r\n");
  store.LoadSettings();
  const std::string before = settings_test::Listing(store.Settings());
  tree.Chmod("quillmo.ini", 0);

  // A reload after edits, as キャンセル does: the edits are still thrown away.
  dialog.combo1.index = 0;
  dialog.text3.text = "edited";
  store.LoadSettings();

  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].operation, SettingsFileFailure::Operation::kRead);
  EXPECT_EQ(failures[0].path, path);
  EXPECT_EQ(failures[0].reason, "アクセスが拒否されました。");
  EXPECT_EQ(settings_test::Listing(store.Settings()), before);
  EXPECT_EQ(dialog.combo1.index, 2);
  EXPECT_EQ(dialog.text3.text, "tmp");

  // Unreadable before any load (at start-up): the map takes the built-in defaults, so the
  // engine has every setting.
  FakeDialog fresh;
  failures.clear();
  settings::MyMdl startUp(path, [this](const SettingsFileFailure& f) { failures.push_back(f); });
  startUp.RegisterOptionControls(fresh.ControlFor());
  startUp.LoadSettings();
  EXPECT_EQ(failures.size(), 1u);
  EXPECT_EQ(startUp.Settings().Size(), engine::SettingKeys::kAll.size());
  EXPECT_EQ(Shown(startUp.Settings(), "flr_system"), "1");
}

// A full disk mid-save: the old file must stay whole (a save that truncated it first would
// leave it empty or cut off).
TEST(SettingsStoreOnAFullDisk, AFailedSaveLeavesTheOldFileWhole) {
  SKIP_UNLESS_ROOT();
  fixtures::TempTree tree;
  const std::string disk = tree.Dir("disk");
  fixtures::ScratchMount small(disk, "tmpfs", "size=64k");

  const std::string path = disk + "/quillmo.ini";
  WriteBytes(path, kDefaultFile);
  {
    std::ofstream filler(disk + "/filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), block.size()) && filler.flush()) {
    }
  }
  FakeDialog dialog;
  dialog.text3.text = std::string(20000, 'n');
  std::vector<SettingsFileFailure> failures;
  settings::MyMdl store(path, [&](const SettingsFileFailure& f) { failures.push_back(f); });
  store.RegisterOptionControls(dialog.ControlFor());
  store.SaveSettings();

  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].reason, "ディスクの空き領域が足りません。");
  EXPECT_EQ(ReadBytes(path), kDefaultFile);
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(disk)) ++entries;
  EXPECT_EQ(entries, 2u);  // the settings file and the filler: no temporary file left
}

}  // namespace
