// SPDX-License-Identifier: GPL-3.0-or-later
// The main window adding with skip_unreadable on: the sizes above what could not be read are
// shown with the lower bound's mark and say why in their tool tip, and one message at the end
// of the add names each folder skipped; off, the message that ends the add names the option.
#include <QAbstractItemModel>
#include <QFile>
#include <QMessageBox>

#include "engine/Messages.h"
#include "engine/SettingKeys.h"
#include "fixtures/NoPermissionOverride.h"
#include "frmMainFixture.h"
#include "settings/SettingsTestSupport.h"

namespace frmmaintest {
namespace {

class frmMainGoOnUnreadable : public MainWindowFixture {
 protected:
  // The window reads its settings file when it starts: written before.
  void StartWith(bool goOn) {
    window.reset();
    QFile file(QString::fromStdString(settingsFile));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(settings_test::FileWith({{engine::SettingKeys::kFlrSystem, 0},
                                        {engine::SettingKeys::kGoOnUnreadable, goOn ? 1 : 0}})
                   .c_str());
    file.close();
    window = std::make_unique<ui::frmMain>(QString::fromStdString(settingsFile));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  // Adds R through the picker; the one message box the add shows is read and closed.
  QString AddAndReadMessage(int& messages) {
    QString text;
    fixtures::AnswerNextModal([&](QWidget* dialog) {
      auto* picker = qobject_cast<QFileDialog*>(dialog);
      ASSERT_NE(picker, nullptr);
      picker->setDirectory(QString::fromStdString(tree.Path("R")));
      fixtures::AnswerNextModal([&](QWidget* box) {
        ++messages;
        text = fixtures::MessageBoxText(box);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Quillmo"));
        fixtures::PressButton(box, QMessageBox::Ok);
      });
      static_cast<QDialog*>(picker)->accept();
    });
    window->Command1->click();
    EXPECT_TRUE(fixtures::WaitForModalAnswers());
    return text;
  }

  QVariant Cell(int row, int column, int role) const {
    const QAbstractItemModel* model = window->ListView1->model();
    return model->data(model->index(row, column), role);
  }
};

TEST_F(frmMainGoOnUnreadable, TheListShowsTheMarksAndOneMessageNamesTheSkippedFolder) {
  tree.File("R/a/f", 1200);
  const std::string locked = tree.Dir("R/a/locked");
  tree.File("R/a/locked/g", 5);
  tree.File("R/b/h", 30);
  tree.Chmod("R/a/locked", 0);
  fixtures::NoPermissionOverride enforce;
  fixtures::ExpectPermissionsEnforced();

  StartWith(true);
  int messages = 0;
  const QString report = AddAndReadMessage(messages);
  EXPECT_EQ(messages, 1);
  EXPECT_TRUE(report.startsWith(QString::fromUtf8(engine::messages::kSkippedFolders)))
      << report.toStdString();
  EXPECT_TRUE(report.contains(QString::fromStdString(locked))) << report.toStdString();
  EXPECT_EQ(Keys(), (std::vector<std::string>{tree.Path("R"), tree.Path("R/a"), tree.Path("R/b")}));
  // As the cells show them, and the tool tips of exactly the marked ones.
  EXPECT_EQ(Cell(0, 1, Qt::DisplayRole).toString(), QStringLiteral("≧1,230"));
  EXPECT_EQ(Cell(1, 1, Qt::DisplayRole).toString(), QStringLiteral("≧1,200"));
  EXPECT_EQ(Cell(2, 1, Qt::DisplayRole).toString(), QStringLiteral("30"));
  for (int row : {0, 1}) {
    const QString tip = Cell(row, 1, Qt::ToolTipRole).toString();
    EXPECT_TRUE(tip.contains(QString::fromUtf8(engine::messages::kAtLeastBelow)))
        << tip.toStdString();
    EXPECT_TRUE(tip.contains(QString::fromStdString(locked))) << tip.toStdString();
  }
  EXPECT_FALSE(Cell(2, 1, Qt::ToolTipRole).isValid());
  EXPECT_FALSE(Cell(0, 0, Qt::ToolTipRole).isValid());
  EXPECT_TRUE(Idle());

  StartWith(false);
  messages = 0;
  const QString ending = AddAndReadMessage(messages);
  EXPECT_EQ(messages, 1);
  EXPECT_TRUE(ending.contains(QString::fromStdString(locked))) << ending.toStdString();
  EXPECT_TRUE(ending.endsWith(QString::fromUtf8(engine::messages::kGoOnUnreadableHint)))
      << ending.toStdString();
  EXPECT_EQ(window->ListItems().Count(), 0);
}

}  // namespace
}  // namespace frmmaintest
