// SPDX-License-Identifier: GPL-3.0-or-later
// The folder picker, driven under the offscreen platform through Qt's own folder dialog
// (opening a folder in the file manager: FolderOpenerTest.cpp).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <filesystem>
#include <string>

#include "StoreWindowFixture.h"
#include "fixtures/ModalAnswer.h"
#include "fixtures/TempTree.h"
#include "ui/settings/QtMyMdl.h"
#include "ui/widgets/QtText.h"

namespace {

class ShellServices : public settings_test::StoreWindowFixture {
 protected:
  // Opens the picker over the window and answers it with answer; returns what the picker gave.
  std::string Pick(std::function<void(QFileDialog*)> answer) {
    fixtures::AnswerNextModal([&](QWidget* dialog) {
      auto* picker = qobject_cast<QFileDialog*>(dialog);
      ASSERT_NE(picker, nullptr) << dialog->metaObject()->className();
      answer(picker);
    });
    return store.BrowseForFolder(&window);
  }

  static void ChooseFolder(QFileDialog* picker, const std::string& folder) {
    picker->setDirectory(ui::ToQt(folder));
    static_cast<QDialog*>(picker)->accept();
  }
};

TEST_F(ShellServices, PickerReturnsTheChosenFolderAndIsQtsOwnModalFolderDialog) {
  const std::string folder = tree.Dir("写真 2024/ﾌｫﾙﾀﾞ");
  QFileDialog::FileMode mode = QFileDialog::AnyFile;
  bool own = false;
  QString title;
  Qt::WindowModality modality = Qt::NonModal;
  std::string chosen = Pick([&](QFileDialog* picker) {
    mode = picker->fileMode();
    own = picker->testOption(QFileDialog::DontUseNativeDialog);
    title = picker->windowTitle();
    modality = picker->windowModality();
    ChooseFolder(picker, folder);
  });
  EXPECT_EQ(chosen, folder);  // Japanese, a blank and half-width katakana, unchanged
  EXPECT_EQ(mode, QFileDialog::Directory);
  EXPECT_TRUE(own);
  EXPECT_EQ(title, QStringLiteral("フォルダを選択してください。"));
  EXPECT_NE(modality, Qt::NonModal);

  // The next showing opens where the user chose last.
  QString startedIn;
  std::string cancelled = Pick([&](QFileDialog* picker) {
    startedIn = picker->directory().absolutePath();
    QTest::keyClick(picker, Qt::Key_Escape);
  });
  EXPECT_EQ(cancelled, "");
  EXPECT_EQ(ui::FromQt(startedIn), folder);
}

TEST_F(ShellServices, PickerGivesNoTrailingSeparatorExceptForTheRoot) {
  const std::string folder = tree.Dir("a");
  EXPECT_EQ(Pick([&](QFileDialog* picker) { ChooseFolder(picker, folder + "/"); }), folder);
  EXPECT_EQ(Pick([&](QFileDialog* picker) { ChooseFolder(picker, "/"); }), "/");
  EXPECT_EQ(Pick([&](QFileDialog* picker) { fixtures::RejectDialog(picker); }), "");
}

}  // namespace
