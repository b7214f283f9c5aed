// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real main window on the offscreen platform, with its settings file in a temporary
// folder of its own and a second temporary tree for the folders it adds. Shared by the main
// window's tests.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/FolderView.h"
#include "engine/list/ListView.h"
#include "fixtures/ModalAnswer.h"
#include "fixtures/TempTree.h"
#include "ui/main/PictureButton.h"
#include "ui/main/frmMain.h"
#include "ui/widgets/ListViewWidget.h"

namespace frmmaintest {

// Runs an action once, from the first of an add's yields that shows the walk's path in panel
// 2: a timer fires it from the events the add lets through. Armed from its making to its end.
class InFirstYield {
 public:
  InFirstYield(const QLabel* panel2, std::function<void()> action) : action_(std::move(action)) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this, panel2] {
      if (ran_ || panel2->text().isEmpty()) return;
      ran_ = true;
      action_();
    });
    timer_.start();
  }
  bool Ran() const { return ran_; }

 private:
  QTimer timer_;
  std::function<void()> action_;
  bool ran_ = false;
};

class MainWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    settingsFile = config.Path("quillmo.ini");
    window = std::make_unique<ui::frmMain>(QString::fromStdString(settingsFile));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  void TearDown() override { window.reset(); }

  // Adds path through the real folder picker, in the mode the option buttons give now; returns
  // when the add has ended (the click blocks while the picker is open and the add runs).
  void PickAndAdd(const std::string& path) {
    fixtures::AnswerNextModal([path](QWidget* dialog) {
      auto* picker = qobject_cast<QFileDialog*>(dialog);
      ASSERT_NE(picker, nullptr) << "the folder picker did not open";
      picker->setDirectory(QString::fromStdString(path));
      static_cast<QDialog*>(picker)->accept();
    });
    window->Command1->click();
    EXPECT_EQ(fixtures::PendingModalAnswers(), 0) << "the folder picker did not open";
  }

  // Sends a drop of data onto the middle of the list, as the window system delivers it: to
  // the top-level window, which passes it to the widget under the point. The window adds
  // what was dropped once the drop is delivered: the events processed here run that add.
  void Drop(QMimeData* data) {
    QWidget* viewport = window->ListView1->viewport();
    const QPoint point = viewport->mapTo(window.get(), viewport->rect().center());
    QDragEnterEvent enter(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->windowHandle(), &enter);
    QDropEvent drop(QPointF(point), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->windowHandle(), &drop);
    QCoreApplication::processEvents();
  }

  // Makes root and count - 1 subfolders in it, named so that they are walked in the order
  // made; returns their full paths in that order.
  std::vector<std::string> MakeTree(const std::string& root, int count) {
    std::vector<std::string> paths{tree.Dir(root)};
    for (int i = 1; i < count; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "/sub%02d", i);
      paths.push_back(tree.Dir(root + name));
    }
    return paths;
  }

  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const auto& item : window->ListItems()) keys.push_back(item->key);
    return keys;
  }

  std::vector<std::string> Sizes() const {
    std::vector<std::string> sizes;
    for (const auto& item : window->ListItems()) sizes.push_back(item->subItem1);
    return sizes;
  }

  QString Panel1() const { return window->Panel1->text(); }
  QString Panel2() const { return window->Panel2->text(); }
  bool Idle() const { return window->Command1->isVisible() && !window->Command2->isVisible(); }

  // Declared first so that it goes last: it checks that no answer is left over.
  fixtures::ModalWatchdog watchdog;
  fixtures::TempTree config;
  fixtures::TempTree tree;
  std::string settingsFile;
  std::unique_ptr<ui::frmMain> window;
};

inline QString CountText(int count) {
  return QString::number(count) + QStringLiteral(" 個のﾌｫﾙﾀﾞ");
}

}  // namespace frmmaintest
