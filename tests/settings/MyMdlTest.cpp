// SPDX-License-Identifier: GPL-3.0-or-later
// The settings store's flow over small stand-in controls and a real file in a temporary
// folder, on every platform the core builds for: first run, load and save, bad records, a
// folder in the file's place. (Links, owners, permissions and full disks: linux/.)
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "SettingsStoreFixture.h"
#include "SettingsTestSupport.h"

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

TEST_F(SettingsStore, FirstRunWritesTheTablesFirstRunValuesAndLoadsThem) {
  store.LoadSettings();

  EXPECT_EQ(ReadBytes(path), kDefaultFile);
  EXPECT_EQ(settings_test::Listing(store.Settings()), settings_test::DefaultListing());
  EXPECT_TRUE(failures.empty());
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(SettingsStore, RecordsInAnotherOrderLoadTheSameValuesAndASaveRewritesThemInRegistryOrder) {
  WriteBytes(
      path,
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
  using Keys = engine::SettingKeys;
  EXPECT_EQ(ReadBytes(path), settings_test::FileWith({{Keys::kByteMin, 2},
                                                      {Keys::kByteMax, 3},
                                                      {Keys::kSizeMin, "10"},
                                                      {Keys::kSizeMax, "5"},
                                                      {Keys::kFlrReadOnly, 1},
                                                      {Keys::kFlrHidden, 1},
                                                      {Keys::kFlrSystem, 0},
                                                      {Keys::kNoDir, "/a|/b|"},
                                                      {Keys::kNoName, "tmp,old"}}));
  EXPECT_EQ(store.Settings().Entries().front().first, "byte_min");
}

TEST_F(SettingsStore, AnEmptyFileGivesAnEmptyMapAndChangesNoControl) {
  WriteBytes(path, "");
  store.LoadSettings();

  // No record of the file's: the map holds only what settings beyond the designed ones take
  // when their record is absent, and the designed controls are not changed.
  EXPECT_EQ(settings_test::Listing(store.Settings()), settings_test::BeyondDesignListing());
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
    settings::MyMdl caseStore(path,
                              [](const SettingsFileFailure&) { FAIL() << "no failure expected"; });
    caseStore.RegisterOptionControls(fresh.ControlFor());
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
  EXPECT_EQ(settings_test::Listing(store.Settings()),
            "byte_min=3\nnoname=\"x\"\n" + settings_test::BeyondDesignListing());
  EXPECT_EQ(dialog.combo1.setCalls, (std::vector<int>{1, 3}));
}

// A file of 100,000 records (bench/SettingsLoadBench.cpp times it): every record in file
// order, a key repeated in another letter case keeps its first place and spelling with the
// last value, and the designed keys still reach their controls.
TEST_F(SettingsStore, AHundredThousandRecordsLoadInFileOrder) {
  // Four base-36 characters: distinct whatever the letter case, and 100,000 records of them
  // fit the file size the store reads (1 MiB).
  auto key = [](int i, bool upper = false) {
    std::string text;
    for (int place = 0; place < 4; ++place, i /= 36)
      text += (upper ? "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                     : "0123456789abcdefghijklmnopqrstuvwxyz")[i % 36];
    return text;
  };
  std::string bytes;
  for (int i = 0; i < 99999; ++i) bytes += "\"" + key(i) + "\"," + std::to_string(i % 10) + "\r\n";
  bytes += "\"BYTE_MIN\",2\r\n\"" + key(12345, true) + "\",-1\r\n\"byte_min\",3\r\n";
  WriteBytes(path, bytes);
  store.LoadSettings();

  EXPECT_TRUE(failures.empty());
  const engine::Settings& map = store.Settings();
  ASSERT_EQ(map.Size(), 100000u + settings_test::BeyondDesignCount());
  for (int i : {0, 1, 35, 36, 12345, 50000, 99998})
    EXPECT_EQ(map.Entries()[static_cast<std::size_t>(i)].first, key(i)) << i;
  EXPECT_EQ(map.Entries()[99999].first, "BYTE_MIN");
  EXPECT_EQ(Shown(map, "byte_min"), "3");
  EXPECT_EQ(Shown(map, key(12345)), "-1");
  EXPECT_EQ(Shown(map, key(77777, true)), "7");
  EXPECT_EQ(Shown(map, key(99999)), "<missing>");
  EXPECT_EQ(dialog.combo1.setCalls, (std::vector<int>{2, 3}));
}

TEST_F(SettingsStore, AFileCutOffMidRecordLoadsWhatItCan) {
  WriteBytes(path, kDefaultFile.substr(0, kDefaultFile.find("\"flr_hidden\"")) +
                       "\"flr_hidden\",1\r\n\"nodir\",\"/a|/b");
  dialog.list1.items = {"/kept"};
  store.LoadSettings();

  EXPECT_EQ(store.Settings().Size(), 6u + settings_test::BeyondDesignCount());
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

// Registration takes one control per row of the table, in the table's order, filed under
// the row's key; a row the dialog offers nothing for, or a control of another kind, is a
// mistake and changes nothing.
TEST_F(SettingsStore, RegistryFilesOneControlPerRowAndRefusesAMissingOrMismatchedOne) {
  ASSERT_EQ(store.OptionControls().Size(), engine::SettingKeys::kAll.size());
  for (std::size_t i = 0; i < engine::SettingKeys::kAll.size(); ++i) {
    const engine::SettingKey& key = engine::SettingKeys::kAll[i];
    EXPECT_EQ(store.OptionControls().Entries()[i].first, key.name);
    EXPECT_EQ(store.OptionControls().Entries()[i].second, dialog.For(key)) << key.name;
  }

  FakeText textForAUnit;
  auto offering = [&](const engine::SettingKey& wrong, settings::OptionControl* instead) {
    return [this, wrong, instead](const engine::SettingKey& key) {
      return key.name == wrong.name ? instead : dialog.For(key);
    };
  };
  using Keys = engine::SettingKeys;
  EXPECT_THROW(store.RegisterOptionControls(offering(Keys::kNoName, nullptr)),
               std::invalid_argument);
  EXPECT_THROW(store.RegisterOptionControls(offering(Keys::kByteMax, &textForAUnit)),
               std::invalid_argument);
  EXPECT_THROW(store.RegisterOptionControls(offering(Keys::kNoDir, &dialog.text3)),
               std::invalid_argument);
  EXPECT_THROW(store.RegisterOptionControls(nullptr), std::invalid_argument);
  // A table with a key twice (in another letter case) is refused too.
  const engine::SettingKey twice[] = {Keys::kByteMin,
                                      {"BYTE_MIN", engine::SettingKey::Kind::kUnit}};
  EXPECT_THROW(store.RegisterOptionControls(
                   [&](const engine::SettingKey&) { return &dialog.combo1; }, twice),
               std::invalid_argument);
  // A refused registration changes nothing.
  EXPECT_EQ(store.OptionControls().Size(), engine::SettingKeys::kAll.size());
  EXPECT_EQ(store.OptionControls().Find("Flr_System"), &dialog.check3);
}

// A setting added to the table is one more control, written after the others with its
// first-run value, loaded into its control, and its default when a file is unusable.
TEST_F(SettingsStore, ARowAddedToTheTableIsRegisteredWrittenAndLoaded) {
  const engine::SettingKey added{"flr_sample", engine::SettingKey::Kind::kCheck, 1};
  std::vector<engine::SettingKey> keys(engine::SettingKeys::kAll.begin(),
                                       engine::SettingKeys::kAll.end());
  keys.push_back(added);
  FakeCheck addedBox;  // holds 0: the first run must not take the box's value
  settings::MyMdl wider(path, [this](const SettingsFileFailure& f) { failures.push_back(f); });
  wider.RegisterOptionControls(
      [&](const engine::SettingKey& key) -> settings::OptionControl* {
        return key.name == added.name ? &addedBox : dialog.For(key);
      },
      keys);

  wider.LoadSettings();
  EXPECT_EQ(ReadBytes(path), kDefaultFile + "\"flr_sample\",1\r\n");
  EXPECT_EQ(addedBox.value, 1);
  EXPECT_EQ(Shown(wider.Settings(), "flr_sample"), "1");

  addedBox.value = 0;
  wider.SaveSettings();
  EXPECT_EQ(ReadBytes(path), settings_test::FileWith() + "\"flr_sample\",0\r\n");

  WriteBytes(path, "garbage");
  wider.LoadSettings();
  EXPECT_EQ(addedBox.value, 1);
  EXPECT_EQ(Shown(wider.Settings(), "flr_sample"), "1");
  EXPECT_EQ(failures.size(), 1u);
}

// A setting added beyond the designed ones keeps the first run's file to its designed bytes:
// the map and the control take its first-run value, and its record follows the designed ones
// from the first save on.
TEST_F(SettingsStore, ARowAddedBeyondTheDesignLeavesTheFirstRunFileAsDesigned) {
  engine::SettingKey added{"flr_sample", engine::SettingKey::Kind::kCheck, 1};
  added.inFirstRunFile = false;
  std::vector<engine::SettingKey> keys(engine::SettingKeys::kAll.begin(),
                                       engine::SettingKeys::kAll.end());
  keys.push_back(added);
  FakeCheck addedBox;
  settings::MyMdl wider(path, [this](const SettingsFileFailure& f) { failures.push_back(f); });
  wider.RegisterOptionControls(
      [&](const engine::SettingKey& key) -> settings::OptionControl* {
        return key.name == added.name ? &addedBox : dialog.For(key);
      },
      keys);

  wider.LoadSettings();
  EXPECT_EQ(ReadBytes(path), kDefaultFile);
  EXPECT_EQ(Shown(wider.Settings(), "flr_sample"), "1");
  EXPECT_EQ(addedBox.value, 1);

  wider.SaveSettings();
  EXPECT_EQ(ReadBytes(path), settings_test::FileWith() + "\"flr_sample\",1\r\n");
  EXPECT_TRUE(failures.empty());
}

// A file with content but no usable record: the user hears why, the controls and the map take
// the built-in defaults (whatever the controls held), and the file stays as it is until the
// user saves.
TEST_F(SettingsStore, AFileWithNoReadableRecordIsReportedAndGivesTheDefaults) {
  std::string utf16 = "\xFF\xFE";
  for (char c : kDefaultFile) utf16 += std::string{c, '\0'};
  std::string crOnly = kDefaultFile;
  for (std::size_t at = crOnly.find("\r\n"); at != std::string::npos; at = crOnly.find("\r\n", at))
    crOnly.erase(at + 1, 1);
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
    EXPECT_NE(failures[0].reason.find(c.reasonPart), std::string::npos)
        << c.name << ": " << failures[0].reason;
    EXPECT_EQ(settings_test::Listing(store.Settings()), settings_test::DefaultListing()) << c.name;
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

  // The user's save (OK) writes the file anew, every row of the table.
  store.SaveSettings();
  EXPECT_EQ(ReadBytes(path), settings_test::FileWith());
  store.LoadSettings();
  EXPECT_EQ(failures.size(), 1u);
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

// Japanese goes to the file in code page 932; a value that code page cannot hold makes the
// whole file UTF-8 behind its mark, and it loads back whole.
TEST_F(SettingsStore, JapaneseGoesToCodePage932AndAValueItCannotHoldToUtf8) {
  dialog.list1.items = {"C:\\データ", "D:\\ﾌｫﾙﾀﾞ～"};
  store.SaveSettings();
  std::string bytes = ReadBytes(path);
  EXPECT_NE(bytes.find(
                "\"nodir\",\"C:\\\x83\x66\x81\x5b\x83\x5e|D:\\\xcc\xab\xd9\xc0\xde\x81\x60|\"\r\n"),
            std::string::npos);

  dialog.list1.items = {"C:\\데이터", "C:\\データ"};  // Korean: no code in code page 932
  store.SaveSettings();
  bytes = ReadBytes(path);
  ASSERT_EQ(bytes.rfind(settings_test::kUtf8Bom, 0), 0u);
  EXPECT_NE(bytes.find("\"nodir\",\"C:\\데이터|C:\\データ|\"\r\n"), std::string::npos);

  dialog.list1.items.clear();
  store.LoadSettings();
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(dialog.list1.items, (std::vector<std::string>{"C:\\데이터", "C:\\データ"}));
}

}  // namespace
