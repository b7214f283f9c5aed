// The settings store writing and reading quillmo.ini on the disk of every platform the core
// builds for: the first run's file is byte for byte the same everywhere (code page 932, CR LF),
// and a value code page 932 cannot hold makes the whole file UTF-8 behind a byte-order mark.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SettingsTestSupport.h"
#include "fixtures/TempTree.h"
#include "platform/FileSystem.h"
#include "settings/CheckBox.h"
#include "settings/FolderListBox.h"
#include "settings/MyMdl.h"
#include "settings/TextBox.h"
#include "settings/UnitBox.h"

namespace {

// The tag is the setting's key as the file spells it, such as size_min, and is all that links this
// control to its record. The text starts empty, which is also the first-run value.
struct TextField : settings::TextBox {
  explicit TextField(std::string t) : tag(std::move(t)) {}
  std::string Tag() const override { return tag; }
  std::string Text() const override { return text; }
  void SetText(const std::string& value) override { text = value; }
  void SetEnabled(bool) override {}
  std::string tag, text;
};

struct Unit : settings::UnitBox {
  explicit Unit(std::string t) : tag(std::move(t)) {}
  std::string Tag() const override { return tag; }
  int Index() const override { return index; }
  void SetIndex(int value) override { index = value; }
  std::string tag;
  int index = 0;
};

// The starting value is a parameter because the first-run values differ: flr_system starts at 1,
// the other two flags at 0.
struct Check : settings::CheckBox {
  Check(std::string t, int v) : tag(std::move(t)), value(v) {}
  std::string Tag() const override { return tag; }
  int Value() const override { return value; }
  void SetValue(int v) override { value = v; }
  std::string tag;
  int value;
};

struct List : settings::FolderListBox {
  explicit List(std::string t) : tag(std::move(t)) {}
  std::string Tag() const override { return tag; }
  int Count() const override { return static_cast<int>(items.size()); }
  // at() throws std::out_of_range on a bad index; a negative one turns into a huge std::size_t in
  // the cast and so throws too.
  std::string Item(int i) const override { return items.at(static_cast<std::size_t>(i)); }
  void Clear() override { items.clear(); }
  void Append(const std::string& item) override { items.push_back(item); }
  std::string tag;
  std::vector<std::string> items;
};

class SettingsFileOnDisk : public ::testing::Test {
 protected:
  SettingsFileOnDisk() {
    // This body runs after all members are built, so the store is ready here although it is
    // declared last. It receives plain pointers to the controls, which are declared before it and
    // therefore destroyed after it.
    store.RegisterOptionControls({&combo1, &combo2, &text1, &text2, &check1, &check2, &check3, &list1, &text3});
  }

  Unit combo1{"byte_min"}, combo2{"byte_max"};
  TextField text1{"size_min"}, text2{"size_max"};
  Check check1{"flr_readonly", 0}, check2{"flr_hidden", 0}, check3{"flr_system", 1};
  List list1{"nodir"};
  TextField text3{"noname"};

  fixtures::TempTree tree;
  std::string path = tree.Path("quillmo.ini");
  std::vector<settings::SettingsFileFailure> failures;
  // Must stay below path and failures, which it uses from construction on; path in turn needs tree
  // above it.
  settings::MyMdl store{path, [this](const settings::SettingsFileFailure& f) { failures.push_back(f); }};
};

TEST_F(SettingsFileOnDisk, TheFirstRunWritesTheSameNineLinesOnEveryPlatform) {
  // Nothing has written quillmo.ini at this point, so the load itself has to create it.
  store.LoadSettings();
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(settings_test::ReadBytes(path), settings_test::kDefaultFile);
  EXPECT_TRUE(platform::CreateFileSystem()->FileExists(path));
}

TEST_F(SettingsFileOnDisk, JapaneseGoesToCodePage932AndAValueItCannotHoldToUtf8) {
  list1.items = {"C:\\データ", "D:\\ﾌｫﾙﾀﾞ～"};
  store.SaveSettings();
  std::string bytes = settings_test::ReadBytes(path);
  // A bar follows each folder, the last one too. Half-width kana take one byte each (cc for ﾌ),
  // full-width characters two.
  EXPECT_NE(bytes.find("\"nodir\",\"C:\\\x83\x66\x81\x5b\x83\x5e|D:\\\xcc\xab\xd9\xc0\xde\x81\x60|\"\r\n"),
            std::string::npos);

  list1.items = {"C:\\데이터", "C:\\データ"};  // Korean: no code in code page 932
  store.SaveSettings();
  bytes = settings_test::ReadBytes(path);
  ASSERT_EQ(bytes.rfind(settings_test::kUtf8Bom, 0), 0u);
  EXPECT_NE(bytes.find("\"nodir\",\"C:\\데이터|C:\\データ|\"\r\n"), std::string::npos);

  // Emptied first, so that the folders compared below can come only from the file.
  list1.items.clear();
  store.LoadSettings();
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(list1.items, (std::vector<std::string>{"C:\\데이터", "C:\\データ"}));
}

}  // namespace
