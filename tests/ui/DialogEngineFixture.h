// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The delete and attribute dialogs as the program uses them: a real FolderView over a
// temporary tree on the real file system, showing the real forms through ui::DialogPrompts.
// Every test gets a modal watchdog, so a dialog that is not answered fails the test instead
// of hanging it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/FolderView.h"
#include "engine/list/ListView.h"
#include "fixtures/ModalAnswer.h"
#include "fixtures/TempTree.h"
#include "platform/FileSystem.h"
#include "ui/dialogs/DialogPrompts.h"

namespace uitest {

class DialogEngineFixture : public ::testing::Test {
 protected:
  DialogEngineFixture() {
    view.ListViewObject(&list);
    view.SetPrompts(&prompts);
    view.ApplyListView = [this] { ++applied; };
  }
  ~DialogEngineFixture() override { EXPECT_TRUE(fixtures::WaitForModalAnswers()); }

  // Makes the folder (unless it exists) and lists it.
  void Entry(const std::string& rel, bool selected) {
    const std::string path = tree.Dir(rel);
    const int position = list.Add(path, std::filesystem::path(path).filename().string(), {}, {},
                                  fs->ListedIdentityOf(path));
    list.SetSelected(position, selected);
  }
  bool OnDisk(const std::string& rel) const {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(tree.Path(rel), ec));
  }
  unsigned Mode(const std::string& rel) const {
    struct stat st {};
    EXPECT_EQ(::stat(tree.Path(rel).c_str(), &st), 0) << rel;
    return st.st_mode & 07777;
  }

  // Sends a key to whatever has the keyboard focus now.
  static void KeyToFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) target = QApplication::activeModalWidget();
    QTest::keyClick(target, key, modifiers);
  }

  fixtures::ModalWatchdog watchdog;
  fixtures::TempTree tree;
  std::unique_ptr<platform::FileSystem> fs = platform::CreateFileSystem();
  engine::ListView list;
  engine::FolderView view{*fs};
  ui::DialogPrompts prompts;
  int applied = 0;
};

}  // namespace uitest
