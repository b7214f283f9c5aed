// SPDX-License-Identifier: GPL-3.0-or-later
// A settings file that holds no readable record, met at start-up: the user is told which file
// and why, the program goes on with the built-in defaults (adds work, with the system filter
// on), and the file is left byte for byte until the user saves in the options dialog.
#include <QCheckBox>
#include <QRadioButton>
#include <fstream>

#include "frmMainFixture.h"
#include "settings/SettingsTestSupport.h"
#include "ui/dialogs/frmOptions.h"
#include "ui/settings/QtMyMdl.h"

namespace frmmaintest {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class frmMainUnreadableSettings : public ::testing::Test {
 protected:
  fixtures::ModalWatchdog watchdog;
  fixtures::TempTree config;
  fixtures::TempTree tree;
};

TEST_F(frmMainUnreadableSettings, AUtf16FileIsToldAndTheDefaultsAreUsedUntilTheUserSaves) {
  // The file a text editor writes when asked for "Unicode": UTF-16 with its byte-order mark.
  const std::string text = settings_test::FileWith({{engine::SettingKeys::kFlrSystem, 0}});
  std::string utf16 = "\xFF\xFE";
  for (char c : text) utf16 += std::string{c, '\0'};
  const std::string file = config.Path("quillmo.ini");
  {
    std::ofstream out(file, std::ios::binary);
    out << utf16;
  }

  QString told;
  fixtures::AnswerNextModal([&](QWidget* dialog) {
    told = fixtures::MessageBoxText(dialog);
    fixtures::PressButton(dialog, QMessageBox::Ok);
  });
  ui::frmMain window(QString::fromStdString(file));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_TRUE(told.contains(QString::fromStdString(file))) << told.toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("UTF-16"))) << told.toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("既定の設定"))) << told.toStdString();
  EXPECT_EQ(window.myMdl->Settings().Size(), engine::SettingKeys::kAll.size());

  // Adds work with the defaults: every key is there, and the system filter is on.
  tree.Dir("top/a");
  tree.Dir("top/sys");
  tree.SetDosAttrib("top/sys", "0x4");
  fixtures::AnswerNextModal([&](QWidget* dialog) {
    auto* picker = qobject_cast<QFileDialog*>(dialog);
    ASSERT_NE(picker, nullptr);
    picker->setDirectory(QString::fromStdString(tree.Path("top")));
    static_cast<QDialog*>(picker)->accept();
  });
  window.Command1->click();
  std::vector<std::string> keys;
  for (const auto& item : window.ListItems()) keys.push_back(item->key);
  EXPECT_EQ(keys, (std::vector<std::string>{tree.Path("top"), tree.Path("top/a")}));
  EXPECT_EQ(ReadAll(file), utf16);

  // The options dialog shows the defaults (told once only); キャンセル leaves the file alone,
  // OK writes it.
  for (bool ok : {false, true}) {
    fixtures::AnswerNextModal([&](QWidget* dialog) {
      auto* options = qobject_cast<ui::frmOptions*>(dialog);
      ASSERT_NE(options, nullptr) << "another dialog opened";
      EXPECT_EQ(options->Check3()->checkState(), Qt::Checked);
      QTest::mouseClick(ok ? options->cmdOK() : options->cmdCancel(), Qt::LeftButton);
    });
    window.mn_option->trigger();
    EXPECT_EQ(ReadAll(file).substr(0, 2), ok ? std::string("\"b") : std::string("\xFF\xFE"));
  }
  EXPECT_NE(ReadAll(file).find("\"flr_system\",1\r\n"), std::string::npos);
}

}  // namespace
}  // namespace frmmaintest
