// SPDX-License-Identifier: GPL-3.0-or-later
// The excluded-folder list is stored with "|" after each folder, so a folder whose path holds
// "|" cannot be kept in it: 追加 refuses it with a message that names it and says why, and the
// list and the file stay as they were.
#include <QLabel>
#include <QMessageBox>

#include "frmOptionsFixture.h"

namespace optionstest {
namespace {

using OptionsBarInFolder = OptionsFixture;

TEST_F(OptionsBarInFolder, AFolderWithABarInItsPathIsRefusedWithAReason) {
  const std::string barred = tree.Dir("srv/a|b");
  tree.Dir("srv/a");
  tree.Dir("srv/b");
  const std::string plain = tree.Dir("srv/plain");
  StartUp(nullptr);
  const std::string before = FileBytes();

  QString told;
  bool toldAsPlainText = false;
  Show([&] {
    fixtures::AnswerNextModal([&](QWidget* dialog) {
      auto* picker = qobject_cast<QFileDialog*>(dialog);
      ASSERT_NE(picker, nullptr) << "the folder picker did not open";
      picker->setDirectory(QString::fromStdString(barred));
      fixtures::AnswerNextModal([&](QWidget* message) {
        told = fixtures::MessageBoxText(message);
        auto* box = qobject_cast<QMessageBox*>(message);
        toldAsPlainText = box != nullptr && box->textFormat() == Qt::PlainText;
        fixtures::PressButton(message, QMessageBox::Ok);
      });
      static_cast<QDialog*>(picker)->accept();
    });
    ClickOn(form->Command1());
    EXPECT_TRUE(ExcludedFolders().isEmpty());

    // A folder without a bar is still taken.
    AddExcludedFolderThroughPicker(plain);
    EXPECT_EQ(ExcludedFolders(), QStringList{QString::fromStdString(plain)});
    ClickOn(form->cmdCancel());
  });

  EXPECT_TRUE(told.contains(QString::fromStdString(barred))) << told.toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("「|」で区切って保存する"))) << told.toStdString();
  EXPECT_TRUE(toldAsPlainText);
  EXPECT_EQ(FileBytes(), before);
}

}  // namespace
}  // namespace optionstest
