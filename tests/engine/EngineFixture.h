// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine as the main window uses it: bound to the real list store, working on the real
// file system over a temporary tree, with its events recorded.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/FolderView.h"
#include "engine/Settings.h"
#include "engine/list/ListView.h"
#include "fixtures/TempTree.h"
#include "platform/FileSystem.h"

namespace enginetest {

using AddMode = void (engine::FolderView::*)(const std::string&, const engine::Settings&);

// All nine keys with every filter off (the first run's values, but with the system filter off).
engine::Settings NoFilters();
// The map without one key, as a hand-edited or truncated file gives it.
engine::Settings Without(const engine::Settings& op, const std::string& key);

class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture();

  // Tree paths relative to the tree's root, for comparing.
  std::string Rel(const std::string& path) const;
  std::vector<std::string> Rel(const std::vector<std::string>& paths) const;
  std::vector<std::string> Keys() const;  // keys of the list, front to back
  // Lists the folder at rel (relative to the tree) directly, as an earlier add would have.
  void Entry(const std::string& rel, bool selected);
  // The list front to back, relative, "*" after a selected entry.
  std::vector<std::string> Entries() const;

  fixtures::TempTree tree;
  std::unique_ptr<platform::FileSystem> fs = platform::CreateFileSystem();
  engine::ListView list;
  engine::FolderView view{*fs};
  engine::Settings op = NoFilters();

  std::vector<std::string> added;      // every Adding, in order
  std::vector<bool> completeOnAdding;  // was the entry whole (both sub-items) when raised?
  int applied = 0;                     // ApplyListView count
  std::function<void(const std::string&)> onAdding;  // runs inside the Adding handler
};

}  // namespace enginetest
