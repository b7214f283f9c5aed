// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the settings store's tests: small stand-in controls that count the changes the
// store makes to them, and a store over quillmo.ini in a temporary folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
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
  std::string Text() const override { return text; }
  void SetText(const std::string& value) override { text = value, ++changes; }
  void SetEnabled(bool value) override { enabled = value, ++changes; }
  std::string text;
  bool enabled = false;
  int changes = 0;
};

struct FakeUnit : settings::UnitBox {
  explicit FakeUnit(std::int64_t i = 0) : index(static_cast<int>(i)) {}
  int Index() const override { return index; }
  void SetIndex(int value) override { index = value, setCalls.push_back(value); }
  int index;
  std::vector<int> setCalls;  // every notification the dialog would see
};

struct FakeCheck : settings::CheckBox {
  explicit FakeCheck(std::int64_t v = 0) : value(static_cast<int>(v)) {}
  int Value() const override { return value; }
  void SetValue(int v) override { value = v, ++changes; }
  int value;
  int changes = 0;
};

struct FakeList : settings::FolderListBox {
  int Count() const override { return static_cast<int>(items.size()); }
  std::string Item(int i) const override { return items.at(static_cast<std::size_t>(i)); }
  void Clear() override { items.clear(), ++changes; }
  void Append(const std::string& item) override { items.push_back(item), ++changes; }
  std::vector<std::string> items;
  int changes = 0;
};

// The nine option controls with a fresh dialog's values (the table's first-run values), each
// offered for its setting as the options dialog offers its widgets.
struct FakeDialog {
  using Keys = engine::SettingKeys;
  FakeUnit combo1{Keys::kByteMin.defaultNumber}, combo2{Keys::kByteMax.defaultNumber};
  FakeText text1, text2;
  FakeCheck check1{Keys::kFlrReadOnly.defaultNumber}, check2{Keys::kFlrHidden.defaultNumber},
      check3{Keys::kFlrSystem.defaultNumber};
  FakeList list1;
  FakeText text3;
  std::vector<std::pair<std::string_view, std::unique_ptr<settings::OptionControl>>> others;

  static std::unique_ptr<settings::OptionControl> MakeFake(const engine::SettingKey& key) {
    using Kind = engine::SettingKey::Kind;
    switch (key.kind) {
      case Kind::kUnit:
        return std::make_unique<FakeUnit>(key.defaultNumber);
      case Kind::kCheck:
        return std::make_unique<FakeCheck>(key.defaultNumber);
      case Kind::kFolderList:
        return std::make_unique<FakeList>();
      case Kind::kSizeText:
      case Kind::kNameList:
        break;
    }
    return std::make_unique<FakeText>();
  }

  settings::OptionControl* For(const engine::SettingKey& key) {
    const std::pair<std::string_view, settings::OptionControl*> offered[] = {
        {Keys::kByteMin.name, &combo1},     {Keys::kByteMax.name, &combo2},
        {Keys::kSizeMin.name, &text1},      {Keys::kSizeMax.name, &text2},
        {Keys::kFlrReadOnly.name, &check1}, {Keys::kFlrHidden.name, &check2},
        {Keys::kFlrSystem.name, &check3},   {Keys::kNoDir.name, &list1},
        {Keys::kNoName.name, &text3}};
    for (const auto& [name, control] : offered) {
      if (name == key.name) return control;
    }
    // A row added to the table after these nine gets a stand-in of its kind, so the store's
    // tests go on over the whole table.
    for (auto& [name, control] : others) {
      if (name == key.name) return control.get();
    }
    others.emplace_back(key.name, MakeFake(key));
    return others.back().second.get();
  }
  // What the store's registration asks.
  settings::MyMdl::ControlFor ControlFor() {
    return [this](const engine::SettingKey& key) { return For(key); };
  }
  int Changes() const {
    return static_cast<int>(combo1.setCalls.size() + combo2.setCalls.size()) + text1.changes +
           text2.changes + check1.changes + check2.changes + check3.changes + list1.changes +
           text3.changes;
  }
};

class SettingsStore : public testing::Test {
 protected:
  SettingsStore() { store.RegisterOptionControls(dialog.ControlFor()); }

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
