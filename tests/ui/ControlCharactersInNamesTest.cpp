// SPDX-License-Identifier: GPL-3.0-or-later
// Folder names with control characters, a right-to-left override or bytes that are not UTF-8,
// on real folders in the real window: the clipboard gets them in a form a real bash reads back
// as the same bytes (and as file URLs), the list, the delete question and the failure report
// show them written out, each name isolated from the sentence around it. The engine keeps the
// raw bytes throughout.
#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QRadioButton>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/NoPermissionOverride.h"
#include "frmMainFixture.h"
#include "ui/dialogs/DialogPrompts.h"
#include "ui/dialogs/frmDelFolder.h"
#include "ui/dialogs/frmDelMsgDlg.h"
#include "ui/settings/SettingsFailureMessage.h"
#include "ui/widgets/QtText.h"

namespace frmmaintest {
namespace {

struct OddName {
  const char* what;
  std::string raw;    // the folder's name on disk
  std::string shown;  // as the list and the dialogs show it
};

const OddName kOddNames[] = {
    {"line feed", "y\ntouch PWNED", "y\\ntouch PWNED"},
    {"escape", "e\x1b[31mred", "e\\e[31mred"},
    {"right-to-left override", "rtl\u202etxt.exe", "rtl\\u202Etxt.exe"},
    {"invalid UTF-8", "bad\xff\xfe", "bad\\xFF\\xFE"},
};

const QString kIsolate = QStringLiteral("\u2068");
const QString kPop = QStringLiteral("\u2069");

// What bash makes of the text as the rest of a command line: printf's output, byte for byte.
// It runs in `folder`: a text that breaks out of its quoting runs its command there.
QByteArray BashPrints(const QString& text, const std::string& folder) {
  QProcess bash;
  bash.setWorkingDirectory(QString::fromStdString(folder));
  bash.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("printf %s ") + text});
  EXPECT_TRUE(bash.waitForFinished(10000)) << "bash did not end";
  EXPECT_EQ(bash.exitCode(), 0) << bash.readAllStandardError().toStdString();
  return bash.readAllStandardOutput();
}

bool HoldsHiddenCharacters(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) {
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x061C || u == 0x200E || u == 0x200F ||
           (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
  });
}

class ControlCharactersInNames : public MainWindowFixture {
 protected:
  // Lists top and its subfolders: every odd name, and after them a twin of each spelled the way
  // it is shown (so "y\ntouch PWNED" with a real backslash).
  void ListOddNames(bool twins = false) {
    tree.Dir("top");
    for (const OddName& name : kOddNames) {
      tree.Dir("top/" + name.raw);
      if (twins) tree.Dir("top/" + name.shown);
    }
    window->Option1[1]->setChecked(true);  // the folder and its direct subfolders
    PickAndAdd(tree.Path("top"));
  }
  int Position(const std::string& key) const {
    const engine::ListView& list = window->ListItems();
    for (int p = 1; p <= list.Count(); ++p)
      if (list.Item(p).key == key) return p;
    ADD_FAILURE() << "not listed: " << key;
    return 0;
  }
  QImage PaintedNameCell(int position) {
    ui::ListViewWidget& view = *window->ListView1;
    const QRect cell = view.visualRect(view.model()->index(position - 1, 0));
    return view.viewport()->grab(cell).toImage();
  }
};

TEST_F(ControlCharactersInNames, CopiedPathsReadBackInBashAsTheSameBytesAndAsFileUrls) {
  ListOddNames();
  engine::ListView& list = window->ListItems();
  ASSERT_EQ(list.Count(), 1 + static_cast<int>(std::size(kOddNames)));
  for (const OddName& name : kOddNames) {
    SCOPED_TRACE(name.what);
    const std::string key = tree.Path("top/" + name.raw);
    list.SetAllSelected(false);
    list.SetSelected(Position(key), true);
    window->CopySelectedPaths();
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    const QString text = copied->text();
    EXPECT_FALSE(HoldsHiddenCharacters(text)) << text.toStdString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("$'"))) << text.toStdString();
    EXPECT_EQ(BashPrints(text, tree.Root()).toStdString(), key);

    const QByteArray uris = copied->data(QStringLiteral("text/uri-list"));
    ASSERT_TRUE(uris.startsWith("file:///") && uris.endsWith("\r\n")) << uris.toStdString();
    EXPECT_EQ(uris.count('\n'), 1);
    EXPECT_EQ(QByteArray::fromPercentEncoding(uris.mid(7).chopped(2)).toStdString(), key);
  }

  // All at once: one line each, in the list's order; the clean path as it is.
  list.SetAllSelected(true);
  window->CopySelectedPaths();
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  const QStringList lines = copied->text().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), list.Count());
  const QList<QByteArray> uris = copied->data(QStringLiteral("text/uri-list")).split('\n');
  ASSERT_EQ(uris.size(), list.Count() + 1);  // each line ends with CRLF
  for (int p = 1; p <= list.Count(); ++p) {
    const std::string& key = list.Item(p).key;
    EXPECT_EQ(BashPrints(lines[p - 1], tree.Root()).toStdString(), key);
    EXPECT_TRUE(uris[p - 1].endsWith('\r'));
    EXPECT_EQ(QByteArray::fromPercentEncoding(uris[p - 1].mid(7).chopped(1)).toStdString(), key);
  }
  EXPECT_EQ(lines[Position(tree.Path("top")) - 1], QString::fromStdString(tree.Path("top")));
  EXPECT_FALSE(std::filesystem::exists(tree.Path("PWNED")));
}

// The list shows each name written out, painted as its twin spelled that way is; the store
// keeps the raw bytes.
TEST_F(ControlCharactersInNames, TheListShowsTheCharactersWrittenOut) {
  ListOddNames(true);
  const QAbstractItemModel* model = window->ListView1->model();
  for (const OddName& name : kOddNames) {
    SCOPED_TRACE(name.what);
    const int odd = Position(tree.Path("top/" + name.raw));
    const int twin = Position(tree.Path("top/" + name.shown));
    ASSERT_TRUE(odd > 0 && twin > 0);
    EXPECT_EQ(window->ListItems().Item(odd).text, name.raw);
    EXPECT_EQ(model->index(odd - 1, 0).data().toString(), QString::fromStdString(name.shown));
    EXPECT_EQ(model->index(odd - 1, 2).data().toString(),
              QString::fromStdString(tree.Path("top/" + name.shown)));
    window->ListView1->scrollTo(model->index(std::max(odd, twin) - 1, 0));
    window->ListView1->scrollTo(model->index(std::min(odd, twin) - 1, 0));
    EXPECT_EQ(PaintedNameCell(odd), PaintedNameCell(twin));
  }
}

// The delete question names the folder written out, isolated, so that no name can turn the
// sentence around.
TEST_F(ControlCharactersInNames, TheDeleteQuestionNamesEachFolderWrittenOutAndIsolated) {
  ListOddNames();
  for (const OddName& name : kOddNames) tree.Chmod("top/" + name.raw, 0555);
  engine::ListView& list = window->ListItems();
  list.SetAllSelected(false);
  for (const OddName& name : kOddNames)
    list.SetSelected(Position(tree.Path("top/" + name.raw)), true);

  fixtures::AnswerNextModal([](QWidget* dialog) {
    auto* confirm = qobject_cast<ui::frmDelMsgDlg*>(dialog);
    ASSERT_NE(confirm, nullptr);
    confirm->Command1->click();
  });
  std::vector<QString> asked;
  for (std::size_t i = 0; i < std::size(kOddNames); ++i) {
    fixtures::AnswerNextModal([&](QWidget* dialog) {
      auto* question = qobject_cast<ui::frmDelFolder*>(dialog);
      ASSERT_NE(question, nullptr);
      asked.push_back(question->Label1->text());
      question->Command3->click();  // いいえ(&N)
    });
  }
  window->Command3->click();
  ASSERT_TRUE(fixtures::WaitForModalAnswers());

  for (const OddName& name : kOddNames) {
    SCOPED_TRACE(name.what);
    const QString line = QStringLiteral("フォルダ '") + kIsolate +
                         QString::fromStdString(name.shown) + kPop +
                         QStringLiteral("' は 読み取り専用 フォルダです");
    EXPECT_NE(std::find(asked.begin(), asked.end(), line), asked.end());
    EXPECT_TRUE(std::filesystem::is_directory(tree.Path("top/" + name.raw)));
  }
}

// The failure report and the settings message name folders and paths written out and isolated:
// a line feed in a name cannot fake a line of the report.
TEST_F(ControlCharactersInNames, MessagesNameFoldersWrittenOutAndIsolated) {
  ui::DialogPrompts prompts(window.get());
  std::vector<QString> told;
  auto tell = [&](QWidget* dialog) {
    told.push_back(fixtures::MessageBoxText(dialog));
    fixtures::PressButton(dialog, QMessageBox::Ok);
  };
  fixtures::AnswerNextModal(tell);
  prompts.ReportFailures(engine::FailedOperation::Trash,
                         {{"/t/y\ntouch PWNED", "/t/y\ntouch PWNED/rtl\u202etxt", "理由"},
                          {"/t/bad\xff", "/t/bad\xff", "理由"}});
  fixtures::AnswerNextModal(tell);
  settings::ShowSettingsFailure(window.get(), {settings::SettingsFileFailure::Operation::kRead,
                                               "/t/a\x1b]0;b/quillmo.ini", "理由"});
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0], QStringLiteral("次のフォルダはごみ箱へ移動できませんでした。\n"
                                    "\n\u2068/t/y\\ntouch PWNED\u2069\n"
                                    "    \u2068/t/y\\ntouch PWNED/rtl\\u202Etxt\u2069: 理由\n"
                                    "\n\u2068/t/bad\\xFF\u2069\n"
                                    "    理由\n"));
  EXPECT_TRUE(told[1].contains(QStringLiteral("\nファイル: \u2068/t/a\\e]0;b/quillmo.ini\u2069\n")))
      << told[1].toStdString();
}

// The add's failure and the command line's refusal name the folder written out and isolated.
TEST_F(ControlCharactersInNames, AddMessagesNameTheFolderWrittenOutAndIsolated) {
  tree.Dir("top/y\nlocked");
  tree.Chmod("top/y\nlocked", 0);
  QString addFailure, refusal;
  {
    fixtures::NoPermissionOverride enforce;
    fixtures::ExpectPermissionsEnforced();
    fixtures::AnswerNextModal([&](QWidget* picker) {
      static_cast<QFileDialog*>(picker)->setDirectory(QString::fromStdString(tree.Path("top")));
      fixtures::AnswerNextModal([&](QWidget* dialog) {
        addFailure = fixtures::MessageBoxText(dialog);
        fixtures::PressButton(dialog, QMessageBox::Ok);
      });
      static_cast<QDialog*>(picker)->accept();
    });
    window->Command1->click();
  }
  fixtures::AnswerNextModal([&](QWidget* dialog) {
    refusal = fixtures::MessageBoxText(dialog);
    fixtures::PressButton(dialog, QMessageBox::Ok);
  });
  window->AddGivenFolders({QString::fromStdString(tree.Path("gone\u202e.txt"))});
  ASSERT_TRUE(fixtures::WaitForModalAnswers());

  EXPECT_TRUE(addFailure.contains(kIsolate + QString::fromStdString(tree.Path("top/y\\nlocked")) +
                                  kPop + QStringLiteral("」")))
      << addFailure.toStdString();
  EXPECT_TRUE(refusal.contains(QStringLiteral("\n") + kIsolate +
                               QString::fromStdString(tree.Path("gone\\u202E.txt")) + kPop +
                               QStringLiteral(": 見つかりません。")))
      << refusal.toStdString();
}

}  // namespace
}  // namespace frmmaintest
