// SPDX-License-Identifier: GPL-3.0-or-later
// Folder names, paths and reasons are shown as the text they are: a folder named "<i>ital" or
// "<b>bad" must read as those characters, never as formatting, so that the user confirms
// deleting the folder that is really there.
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <filesystem>

#include "fixtures/NoPermissionOverride.h"
#include "frmMainFixture.h"
#include "ui/dialogs/DialogPrompts.h"
#include "ui/dialogs/frmAbout.h"
#include "ui/dialogs/frmAttribute.h"
#include "ui/dialogs/frmDelFolder.h"
#include "ui/dialogs/frmDelMsgDlg.h"
#include "ui/dialogs/frmOptions.h"
#include "ui/settings/SettingsFailureMessage.h"

namespace frmmaintest {
namespace {

using NamesAsPlainText = MainWindowFixture;

// The message box's text as its label shows it: the text, and whether it is taken as plain.
struct ShownMessage {
  QString text;
  bool plain = false;
};

ShownMessage Shown(QWidget* dialog) {
  ShownMessage shown;
  auto* box = qobject_cast<QMessageBox*>(dialog);
  if (box == nullptr) return shown;
  auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  shown.text = box->text();
  shown.plain = box->textFormat() == Qt::PlainText && label != nullptr &&
                label->textFormat() == Qt::PlainText;
  return shown;
}

TEST_F(NamesAsPlainText, ADeleteQuestionNamesTheFolderAsItIsSpelled) {
  const std::string folder = tree.Dir("<i>ital");
  tree.Chmod("<i>ital", 0555);  // read-only: the per-folder question comes
  window->Option1[0]->setChecked(true);
  PickAndAdd(folder);
  ASSERT_EQ(Keys(), std::vector<std::string>{folder});
  window->ListItems().SetSelected(1, true);

  QString asked;
  bool plain = false;
  fixtures::AnswerNextModal([](QWidget* dialog) {
    auto* confirm = qobject_cast<ui::frmDelMsgDlg*>(dialog);
    ASSERT_NE(confirm, nullptr);
    confirm->Command1->click();
  });
  fixtures::AnswerNextModal([&](QWidget* dialog) {
    auto* question = qobject_cast<ui::frmDelFolder*>(dialog);
    ASSERT_NE(question, nullptr);
    asked = question->Label1->text();
    plain = question->Label1->textFormat() == Qt::PlainText;
    question->Command3->click();  // いいえ(&N)
  });
  window->Command3->click();

  EXPECT_EQ(asked, QStringLiteral("フォルダ '\u2068<i>ital\u2069' は 読み取り専用 フォルダです"));
  EXPECT_TRUE(plain);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST_F(NamesAsPlainText, AnAddFailureNamesTheFolderAsItIsSpelled) {
  const std::string locked = tree.Dir("top/<b>bad");
  tree.Chmod("top/<b>bad", 0);
  fixtures::NoPermissionOverride enforce;
  fixtures::ExpectPermissionsEnforced();
  ShownMessage told;
  fixtures::AnswerNextModal([&](QWidget* picker) {
    static_cast<QFileDialog*>(picker)->setDirectory(QString::fromStdString(tree.Path("top")));
    fixtures::AnswerNextModal([&](QWidget* dialog) {
      told = Shown(dialog);
      fixtures::PressButton(dialog, QMessageBox::Ok);
    });
    static_cast<QDialog*>(picker)->accept();
  });
  window->Command1->click();

  EXPECT_TRUE(told.text.contains(QString::fromStdString(locked))) << told.text.toStdString();
  EXPECT_TRUE(told.plain);
}

// Folders named on the command line that are no folder are named in one message, as typed.
TEST_F(NamesAsPlainText, ACommandLinePathThatIsNoFolderIsNamedAsItIsSpelled) {
  const std::string missing = tree.Path("<b>missing");
  ShownMessage told;
  fixtures::AnswerNextModal([&](QWidget* dialog) {
    told = Shown(dialog);
    fixtures::PressButton(dialog, QMessageBox::Ok);
  });
  window->AddGivenFolders({QString::fromStdString(missing)});
  EXPECT_TRUE(fixtures::WaitForModalAnswers());
  EXPECT_TRUE(told.text.contains(QString::fromStdString(missing))) << told.text.toStdString();
  EXPECT_TRUE(told.plain);
}

// The other messages that carry names and reasons: a deletion's or attribute change's failure
// report, and a settings file that cannot be read.
TEST_F(NamesAsPlainText, FailureReportsAndSettingsMessagesAreShownAsPlainText) {
  ui::DialogPrompts prompts(window.get());
  std::vector<ShownMessage> told;
  auto tell = [&](QWidget* dialog) {
    told.push_back(Shown(dialog));
    fixtures::PressButton(dialog, QMessageBox::Ok);
  };
  fixtures::AnswerNextModal(tell);
  prompts.ReportFailures(engine::FailedOperation::Delete,
                         {{"/t/<u>u", "/t/<u>u/<s>x", "<b>なぜ</b>"}});
  fixtures::AnswerNextModal(tell);
  settings::ShowSettingsFailure(window.get(), {settings::SettingsFileFailure::Operation::kRead,
                                               "/t/<i>quillmo.ini", "<b>reason</b>"});

  ASSERT_EQ(told.size(), 2u);
  EXPECT_TRUE(told[0].text.contains(QStringLiteral("/t/<u>u/<s>x"))) << told[0].text.toStdString();
  EXPECT_TRUE(told[0].text.contains(QStringLiteral("<b>なぜ</b>"))) << told[0].text.toStdString();
  EXPECT_TRUE(told[1].text.contains(QStringLiteral("/t/<i>quillmo.ini")))
      << told[1].text.toStdString();
  for (const ShownMessage& message : told) EXPECT_TRUE(message.plain) << message.text.toStdString();
}

// Every label of every form, set now or later, takes its text as plain text.
TEST_F(NamesAsPlainText, EveryLabelOfEveryFormIsPlainText) {
  ui::frmDelMsgDlg confirm(window.get());
  ui::frmDelFolder question(window.get());
  ui::frmAttribute attribute(window.get());
  ui::frmAbout about(window.get());
  const std::vector<QWidget*> forms = {window.get(), window->OptionsForm, &confirm,
                                       &question,    &attribute,          &about};
  int labels = 0;
  for (QWidget* form : forms) {
    for (QLabel* label : form->findChildren<QLabel*>()) {
      if (!label->pixmap().isNull()) continue;  // a picture
      ++labels;
      EXPECT_EQ(label->textFormat(), Qt::PlainText)
          << form->objectName().toStdString() << " / " << label->objectName().toStdString();
    }
  }
  EXPECT_GE(labels, 15);
}

}  // namespace
}  // namespace frmmaintest
