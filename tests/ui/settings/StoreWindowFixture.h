// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings store's shell services as the main window calls them: a store over a settings
// file in a temporary folder, and a window with two controls, the first standing in for the
// list view that gives the folder, the second for any other control that had the focus.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "fixtures/ModalAnswer.h"
#include "fixtures/TempTree.h"
#include "ui/settings/QtMyMdl.h"

namespace settings_test {

class StoreWindowFixture : public ::testing::Test {
 protected:
  StoreWindowFixture() {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(list);
    layout->addWidget(other);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  fixtures::TempTree tree;
  fixtures::ModalWatchdog watchdog;
  settings::QtMyMdl store{tree.Path("quillmo.ini")};
  QWidget window;
  QLineEdit* list = new QLineEdit;  // stands in for the main window's list view
  QLineEdit* other = new QLineEdit;
};

}  // namespace settings_test
