// The settings store's flow over small stand-in controls and a real file in a temporary
// folder: first run, load and save, bad records, and files that cannot be read or written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "SettingsTestSupport.h"
#include "fixtures/NoPermissionOverride.h"
#include "fixtures/ScratchMount.h"
#include "fixtures/TempTree.h"
#include "settings/CheckBox.h"
#include "settings/FolderListBox.h"
#include "settings/MyMdl.h"
#include "settings/TextBox.h"
#include "settings/UnitBox.h"

namespace {

using settings::SettingsFileFailure;
using settings_test::kDefaultFile;
using settings_test::ReadBytes;
using settings_test::Shown;
using settings_test::WriteBytes;

// Stand-in controls. Each counts the changes the store makes to it.
struct FakeText : settings::TextBox {
  FakeText(std::string t) : tag(std::move(t)) {}
  std::string Tag() const override { return tag; }
  std::string Text() const override { return text; }
  void SetText(const std::string& value) override { text = value, ++changes; }
  void SetEnabled(bool value) override { enabled = value, ++changes; }
  std::string tag, text;
  bool enabled = false;
  int changes = 0;
};

struct FakeUnit : settings::UnitBox {
  FakeUnit(std::string t) : tag(std::move(t)) {}
  std::string Tag() const override { return tag; }
  int Index() const override { return index; }
  void SetIndex(int value) override { index = value, setCalls.push_back(value); }
  std::string tag;
  int index = 0;
  std::vector<int> setCalls;  // every notification the dialog would see
};

struct FakeCheck : settings::CheckBox {
  FakeCheck(std::string t, int v = 0) : tag(std::move(t)), value(v) {}
  std::string Tag() const override { return tag; }
  int Value() const override { return value; }
  void SetValue(int v) override { value = v, ++changes; }
  std::string tag;
  int value;
  int changes = 0;
};

struct FakeList : settings::FolderListBox {
  FakeList(std::string t) : tag(std::move(t)) {}
  std::string Tag() const override { return tag; }
  int Count() const override { return static_cast<int>(items.size()); }
  std::string Item(int i) const override { return items.at(static_cast<std::size_t>(i)); }
  void Clear() override { items.clear(), ++changes; }
  void Append(const std::string& item) override { items.push_back(item), ++changes; }
  std::string tag;
  std::vector<std::string> items;
  int changes = 0;
};

// The nine option controls with a fresh dialog's values, in registry order.
struct FakeDialog {
  FakeUnit combo1{"byte_min"}, combo2{"byte_max"};
  FakeText text1{"size_min"}, text2{"size_max"};
  FakeCheck check1{"flr_readonly"}, check2{"flr_hidden"}, check3{"flr_system", 1};
  FakeList list1{"nodir"};
  FakeText text3{"noname"};

  std::vector<settings::OptionControl*> All() {
    return {&combo1, &combo2, &text1, &text2, &check1, &check2, &check3, &list1, &text3};
  }
  int Changes() const {
    return static_cast<int>(combo1.setCalls.size() + combo2.setCalls.size()) + text1.changes +
           text2.changes + check1.changes + check2.changes + check3.changes + list1.changes +
           text3.changes;
  }
};

class SettingsStore : public testing::Test {
 protected:
  SettingsStore() { store.RegisterOptionControls(dialog.All()); }

  // The folder's entries other than the settings file: a save must leave nothing behind.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(tree.Root())) {
      if (entry.path().filename() != "quillmo.ini") names.push_back(entry.path().filename().string());
    }
    return names;
  }

  fixtures::TempTree tree;
  std::string path = tree.Path("quillmo.ini");
  FakeDialog dialog;
  std::vector<SettingsFileFailure> failures;
  settings::MyMdl store{path, [this](const SettingsFileFailure& f) { failures.push_back(f); }};
};

TEST_F(SettingsStore, FirstRunWritesTheControlsValuesAndLoadsThem) {
  store.LoadSettings();

  EXPECT_EQ(ReadBytes(path), kDefaultFile);
  EXPECT_EQ(settings_test::Listing(store.Settings()),
            "byte_min=0\nbyte_max=0\nsize_min=\"\"\nsize_max=\"\"\nflr_readonly=0\nflr_hidden=0\n"
            "flr_system=1\nnodir=\"\"\nnoname=\"\"\n");
  EXPECT_TRUE(failures.empty());
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(SettingsStore, RecordsInAnotherOrderLoadTheSameValuesAndASaveRewritesThemInRegistryOrder) {
  WriteBytes(path,
             "\"noname\",\"tmp,old\"\r\n\"nodir\",\"/a|/b|\"\r\n\"flr_system\",0\r\n"
             "\"flr_hidden\",1\r\n\"flr_readonly\",1\r\n\"size_max\",\"5\"\r\n\"size_min\",\"10\"\r\n"
             "\"byte_max\",3\r\n\"byte_min\",2\r\n");
  store.LoadSettings();

  EXPECT_EQ(dialog.combo1.index, 2);
  EXPECT_EQ(dialog.combo2.index, 3);
  EXPECT_EQ(dialog.text1.text, "10");
  EXPECT_EQ(dialog.text2.text, "5");
  EXPECT_EQ(dialog.check1.value, 1);
  EXPECT_EQ(dialog.check2.value, 1);
  EXPECT_EQ(dialog.check3.value, 0);
  EXPECT_EQ(dialog.list1.items, (std::vector<std::string>{"/a", "/b"}));
  EXPECT_EQ(dialog.text3.text, "tmp,old");
  EXPECT_EQ(store.Settings().Entries().front().first, "noname");  // the map keeps file order

  store.SaveSettings();
  EXPECT_EQ(ReadBytes(path),
            "\"byte_min\",2\r\n\"byte_max\",3\r\n\"size_min\",\"10\"\r\n\"size_max\",\"5\"\r\n"
            "\"flr_readonly\",1\r\n\"flr_hidden\",1\r\n\"flr_system\",0\r\n\"nodir\",\"/a|/b|\"\r\n"
            "\"noname\",\"tmp,old\"\r\n");
  EXPECT_EQ(store.Settings().Entries().front().first, "byte_min");
}

TEST_F(SettingsStore, AnEmptyFileGivesAnEmptyMapAndChangesNoControl) {
  WriteBytes(path, "");
  store.LoadSettings();

  EXPECT_TRUE(store.Settings().Empty());
  EXPECT_EQ(dialog.Changes(), 0);
  EXPECT_EQ(ReadBytes(path), "");  // an existing file, even empty, is not rewritten by a load
}

TEST_F(SettingsStore, FolderListLoadsOnlyTheNonEmptyPiecesAndKeepsDuplicates) {
  dialog.list1.items = {"/old"};
  WriteBytes(path, "\"nodir\",\"|/a||/b|/a|\"\r\n");
  store.LoadSettings();
  EXPECT_EQ(dialog.list1.items, (std::vector<std::string>{"/a", "/b", "/a"}));

  WriteBytes(path, "\"nodir\",\"/c\"\r\n");  // no bar at the end
  store.LoadSettings();
  EXPECT_EQ(dialog.list1.items, (std::vector<std::string>{"/c"}));

  store.SaveSettings();
  EXPECT_EQ(Shown(store.Settings(), "nodir"), "\"/c|\"");
}

TEST_F(SettingsStore, LoadingATextEnablesItsBoxAndANumberBecomesItsDigits) {
  WriteBytes(path, "\"size_min\",10\r\n\"noname\",\"\"\r\n");
  store.LoadSettings();
  EXPECT_TRUE(dialog.text1.enabled);
  EXPECT_EQ(dialog.text1.text, "10");
  EXPECT_TRUE(dialog.text3.enabled);
  EXPECT_EQ(Shown(store.Settings(), "size_min"), "10");  // the map holds the record as read
}

TEST_F(SettingsStore, AUnitBoxWithoutSelectionIsSetToNoneAndStoredAsZero) {
  dialog.combo2.index = settings::UnitBox::kNoSelection;
  store.SaveSettings();
  EXPECT_EQ(dialog.combo2.setCalls, (std::vector<int>{0}));
  EXPECT_EQ(Shown(store.Settings(), "byte_max"), "0");
  EXPECT_NE(ReadBytes(path).find("\"byte_max\",0\r\n"), std::string::npos);
}

TEST_F(SettingsStore, SettingAUnitIndexFromTheFileNotifiesTheDialog) {
  WriteBytes(path, "\"byte_min\",2\r\n\"byte_max\",-1\r\n");
  store.LoadSettings();
  EXPECT_EQ(dialog.combo1.setCalls, (std::vector<int>{2}));
  EXPECT_EQ(dialog.combo2.setCalls, (std::vector<int>{-1}));
}

// What a record a control cannot use does to the map and to the control; the rest of the
// file always loads.
TEST_F(SettingsStore, ValuesAControlCannotTakeEnterTheMapAndLeaveTheControlAsItWas) {
  struct Case {
    const char* name;
    std::string line;
    std::string key;
    std::string inMap;
  };
  const Case cases[] = {
      {"unit index above 3", "\"byte_min\",4", "byte_min", "4"},
      {"unit index below -1", "\"byte_min\",-2", "byte_min", "-2"},
      {"unit index as a text that is no number", "\"byte_min\",\"KB\"", "byte_min", "\"KB\""},
      {"check value above 2", "\"flr_system\",3", "flr_system", "3"},
      {"check value below 0", "\"flr_system\",-1", "flr_system", "-1"},
      {"key no control carries", "\"colour\",\"red\"", "colour", "\"red\""},
      {"line that does not follow the format", "\"byte_min\",", "byte_min", "<missing>"},
  };
  for (const Case& c : cases) {
    FakeDialog fresh;
    settings::MyMdl caseStore(path, [](const SettingsFileFailure&) { FAIL() << "no failure expected"; });
    caseStore.RegisterOptionControls(fresh.All());
    WriteBytes(path, c.line + "\r\n\"noname\",\"rest\"\r\n");
    caseStore.LoadSettings();

    EXPECT_EQ(Shown(caseStore.Settings(), c.key), c.inMap) << c.name;
    EXPECT_EQ(fresh.combo1.index, 0) << c.name;
    EXPECT_EQ(fresh.check3.value, 1) << c.name;
    EXPECT_EQ(fresh.text3.text, "rest") << c.name;
    EXPECT_EQ(fresh.Changes(), 2) << c.name;  // only Text3: enabled, then its text
  }
}

TEST_F(SettingsStore, AWholeNumberWrittenAsTextReachesTheUnitAndCheckBoxes) {
  WriteBytes(path, "\"byte_min\",\" 2 \"\r\n\"flr_system\",\"0\"\r\n");
  store.LoadSettings();
  EXPECT_EQ(dialog.combo1.index, 2);
  EXPECT_EQ(dialog.check3.value, 0);
}

TEST_F(SettingsStore, AKeyTwiceKeepsItsFirstPlaceWithTheLastValue) {
  WriteBytes(path, "\"byte_min\",1\r\n\"noname\",\"x\"\r\n\"BYTE_MIN\",3\r\n");
  store.LoadSettings();
  EXPECT_EQ(settings_test::Listing(store.Settings()), "byte_min=3\nnoname=\"x\"\n");
  EXPECT_EQ(dialog.combo1.setCalls, (std::vector<int>{1, 3}));
}

TEST_F(SettingsStore, AFileCutOffMidRecordLoadsWhatItCan) {
  WriteBytes(path, kDefaultFile.substr(0, kDefaultFile.find("\"flr_hidden\"")) + "\"flr_hidden\",1\r\n\"nodir\",\"/a|/b");
  dialog.list1.items = {"/kept"};
  store.LoadSettings();

  EXPECT_EQ(store.Settings().Size(), 6u);
  EXPECT_EQ(Shown(store.Settings(), "flr_hidden"), "1");
  EXPECT_EQ(Shown(store.Settings(), "flr_system"), "<missing>");
  EXPECT_EQ(Shown(store.Settings(), "nodir"), "<missing>");
  EXPECT_EQ(dialog.check2.value, 1);
  EXPECT_EQ(dialog.list1.items, (std::vector<std::string>{"/kept"}));
  EXPECT_TRUE(failures.empty());
}

TEST_F(SettingsStore, ReloadAfterEditsPutsTheFileValuesBackAndKeepsTheMap) {
  dialog.combo1.index = 2;
  dialog.text1.text = "10";
  dialog.list1.items = {"/a"};
  store.SaveSettings();
  const std::string before = settings_test::Listing(store.Settings());

  dialog.combo1.index = 3;
  dialog.text1.text = "99";
  dialog.list1.items.push_back("/b");
  dialog.check3.value = 0;
  store.LoadSettings();

  EXPECT_EQ(dialog.combo1.index, 2);
  EXPECT_EQ(dialog.text1.text, "10");
  EXPECT_EQ(dialog.list1.items, (std::vector<std::string>{"/a"}));
  EXPECT_EQ(dialog.check3.value, 1);
  EXPECT_EQ(settings_test::Listing(store.Settings()), before);
}

TEST_F(SettingsStore, RegistryRefusesAMissingEmptyOrDoubledTag) {
  FakeText other("BYTE_MIN");
  FakeText untagged("");
  EXPECT_THROW(store.RegisterOptionControls({&dialog.combo1, &other}), std::invalid_argument);
  EXPECT_THROW(store.RegisterOptionControls({&untagged}), std::invalid_argument);
  EXPECT_THROW(store.RegisterOptionControls({nullptr}), std::invalid_argument);
  EXPECT_EQ(store.OptionControls().Size(), 9u);  // a refused registration changes nothing
  EXPECT_EQ(store.OptionControls().Find("Flr_System"), &dialog.check3);
}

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

// A file with content but no usable record: the user hears why, the controls and the map take
// the built-in defaults (whatever the controls held), and the file stays as it is until the
// user saves.
TEST_F(SettingsStore, AFileWithNoReadableRecordIsReportedAndGivesTheDefaults) {
  std::string utf16 = "\xFF\xFE";
  for (char c : kDefaultFile) utf16 += std::string{c, '\0'};
  std::string crOnly = kDefaultFile;
  for (std::size_t at = crOnly.find("\r\n"); at != std::string::npos; at = crOnly.find("\r\n", at)) crOnly.erase(at + 1, 1);
  struct Case {
    const char* name;
    std::string bytes;
    const char* reasonPart;
  };
  const Case cases[] = {
      {"UTF-16", utf16, "UTF-16"},
      {"CR-only line ends", crOnly, "CR だけ"},
      {"another program's file", "\x89PNG\r\n\x1A\n garbage", "一つもありません"},
  };
  for (const Case& c : cases) {
    failures.clear();
    WriteBytes(path, c.bytes);
    // The dialog holds other values than the defaults (edited, or an earlier file's).
    dialog.combo1.index = 2;
    dialog.text1.text = "10";
    dialog.check3.value = 0;
    dialog.list1.items = {"/old"};
    dialog.text3.text = "tmp";

    store.LoadSettings();
    ASSERT_EQ(failures.size(), 1u) << c.name;
    EXPECT_EQ(failures[0].operation, SettingsFileFailure::Operation::kNoRecords) << c.name;
    EXPECT_EQ(failures[0].path, path) << c.name;
    EXPECT_NE(failures[0].reason.find(c.reasonPart), std::string::npos) << c.name << ": " << failures[0].reason;
    EXPECT_EQ(settings_test::Listing(store.Settings()),
              "byte_min=0\nbyte_max=0\nsize_min=\"\"\nsize_max=\"\"\nflr_readonly=0\nflr_hidden=0\n"
              "flr_system=1\nnodir=\"\"\nnoname=\"\"\n") << c.name;
    EXPECT_EQ(dialog.combo1.index, 0) << c.name;
    EXPECT_EQ(dialog.text1.text, "") << c.name;
    EXPECT_EQ(dialog.check3.value, 1) << c.name;
    EXPECT_TRUE(dialog.list1.items.empty()) << c.name;
    EXPECT_EQ(dialog.text3.text, "") << c.name;
    EXPECT_EQ(ReadBytes(path), c.bytes) << c.name;

    // Reloading the same file (the next showing of the dialog, キャンセル) tells it once only.
    store.LoadSettings();
    EXPECT_EQ(failures.size(), 1u) << c.name;
    EXPECT_EQ(ReadBytes(path), c.bytes) << c.name;
  }

  // The user's save (OK) writes the file anew.
  store.SaveSettings();
  EXPECT_EQ(ReadBytes(path), kDefaultFile);
  store.LoadSettings();
  EXPECT_EQ(failures.size(), 1u);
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
    std::string file;                                         // where the settings land
  };
  const Case cases[] = {
      {"relative", {{"quillmo.ini", "elsewhere/real.ini"}}, tree.Path("elsewhere/real.ini")},
      {"chain", {{"quillmo.ini", tree.Path("hop.ini")}, {"hop.ini", "elsewhere/end.ini"}}, tree.Path("elsewhere/end.ini")},
  };
  for (const Case& c : cases) {
    failures.clear();
    dialog.text3.text.clear();
    std::filesystem::remove(path);
    for (const auto& [link, target] : c.links) tree.Link(link, target);
    ASSERT_FALSE(std::filesystem::exists(path)) << c.name;  // dangling

    store.LoadSettings();  // the first run writes the file
    EXPECT_TRUE(failures.empty()) << c.name;
    EXPECT_EQ(ReadBytes(c.file), kDefaultFile) << c.name;
    dialog.text3.text = "tmp";
    store.SaveSettings();
    EXPECT_TRUE(std::filesystem::is_symlink(path)) << c.name;
    EXPECT_NE(ReadBytes(c.file).find("\"noname\",\"tmp\""), std::string::npos) << c.name;
    EXPECT_EQ(Shown(store.Settings(), "noname"), "\"tmp\"") << c.name;
    for (const auto& entry : std::filesystem::directory_iterator(tree.Path("elsewhere"))) {
      EXPECT_EQ(entry.path().extension(), ".ini") << c.name << ": " << entry.path();  // no temporary left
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
    if (c.lockFolder) tree.Chmod(".", 0555); else tree.Chmod("quillmo.ini", 0444);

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
  EXPECT_EQ(store.Settings().Size(), 9u);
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

  // Unreadable before any load (at start-up): the map takes the controls' values, so the
  // engine has every setting.
  FakeDialog fresh;
  failures.clear();
  settings::MyMdl startUp(path, [this](const SettingsFileFailure& f) { failures.push_back(f); });
  startUp.RegisterOptionControls(fresh.All());
  startUp.LoadSettings();
  EXPECT_EQ(failures.size(), 1u);
  EXPECT_EQ(startUp.Settings().Size(), 9u);
  EXPECT_EQ(Shown(startUp.Settings(), "flr_system"), "1");
}

TEST_F(SettingsStore, AFolderInTheFilesPlaceIsReportedAndLeftAlone) {
  tree.Dir("quillmo.ini");
  store.LoadSettings();
  store.SaveSettings();
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0].reason, "ファイルではなくフォルダです。");
  EXPECT_EQ(failures[1].operation, SettingsFileFailure::Operation::kWrite);
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_TRUE(Leftovers().empty());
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
  store.RegisterOptionControls(dialog.All());
  store.SaveSettings();

  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].reason, "ディスクの空き領域が足りません。");
  EXPECT_EQ(ReadBytes(path), kDefaultFile);
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(disk)) ++entries;
  EXPECT_EQ(entries, 2u);  // the settings file and the filler: no temporary file left
}

}  // namespace
