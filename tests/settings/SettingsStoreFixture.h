// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the settings store's tests: small stand-in controls that count the changes the
// store makes to them, and a store over quillmo.ini in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SettingKeys.h"
#include "fixtures/TempTree.h"
#include "settings/CheckBox.h"
#include "settings/FolderListBox.h"
#include "settings/MyMdl.h"
#include "settings/TextBox.h"
#include "settings/UnitBox.h"

namespace settings_test {

using settings::SettingsFileFailure;

// Stand-in controls. Each counts the changes the store makes to it.
struct FakeText : settings::TextBox {
  FakeText(std::string_view t) : tag(t) {}
  std::string Tag() const override { return tag; }
  std::string Text() const override { return text; }
  void SetText(const std::string& value) override { text = value, ++changes; }
  void SetEnabled(bool value) override { enabled = value, ++changes; }
  std::string tag, text;
  bool enabled = false;
  int changes = 0;
};

struct FakeUnit : settings::UnitBox {
  FakeUnit(std::string_view t) : tag(t) {}
  std::string Tag() const override { return tag; }
  int Index() const override { return index; }
  void SetIndex(int value) override { index = value, setCalls.push_back(value); }
  std::string tag;
  int index = 0;
  std::vector<int> setCalls;  // every notification the dialog would see
};

struct FakeCheck : settings::CheckBox {
  FakeCheck(std::string_view t, int v = 0) : tag(t), value(v) {}
  std::string Tag() const override { return tag; }
  int Value() const override { return value; }
  void SetValue(int v) override { value = v, ++changes; }
  std::string tag;
  int value;
  int changes = 0;
};

struct FakeList : settings::FolderListBox {
  FakeList(std::string_view t) : tag(t) {}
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
  using Keys = engine::SettingKeys;
  FakeUnit combo1{Keys::kByteMin.name}, combo2{Keys::kByteMax.name};
  FakeText text1{Keys::kSizeMin.name}, text2{Keys::kSizeMax.name};
  FakeCheck check1{Keys::kFlrReadOnly.name}, check2{Keys::kFlrHidden.name},
      check3{Keys::kFlrSystem.name, 1};
  FakeList list1{Keys::kNoDir.name};
  FakeText text3{Keys::kNoName.name};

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
      if (entry.path().filename() != "quillmo.ini")
        names.push_back(entry.path().filename().string());
    }
    return names;
  }

  fixtures::TempTree tree;
  std::string path = tree.Path("quillmo.ini");
  FakeDialog dialog;
  std::vector<SettingsFileFailure> failures;
  settings::MyMdl store{path, [this](const SettingsFileFailure& f) { failures.push_back(f); }};
};

}  // namespace settings_test
