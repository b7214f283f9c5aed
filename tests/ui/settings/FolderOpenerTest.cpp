// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a folder in the file manager: which of the desktop's ways is taken, on a desktop of
// the test's own (a private session bus, stand-in programs, desktop entries), and that Quillmo
// is never started on the folder, even where it is the default folder handler.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>
#include <optional>
#include <string>

#include "StoreWindowFixture.h"
#include "fixtures/FakeDesktop.h"
#include "fixtures/ModalAnswer.h"
#include "ui/settings/FolderOpener.h"
#include "ui/settings/QtMyMdl.h"
#include "ui/widgets/QtText.h"

namespace {

using Way = settings::FolderOpener::Way;

const QString kQuillmo = QStringLiteral("org.quillmo.Quillmo.desktop");
const QString kFiles = QStringLiteral("files.desktop");
const QString kOtherFiles = QStringLiteral("other-files.desktop");

struct OpenCase {
  const char* name;
  bool onBus;                 // a file manager offers ShowFolders on the session bus
  const char* defaultId;      // what xdg-mime answers; nullptr: no xdg-utils
  bool fileManagerInstalled;  // files.desktop (FileManager, inode/directory) is installed
  Way way;
  const char* started;  // the desktop entry started on the folder, or nullptr
};
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class FolderOpenerChoice : public ::testing::TestWithParam<OpenCase> {};

TEST_P(FolderOpenerChoice, TakesTheFirstWayThatIsNotQuillmo) {
  const OpenCase& c = GetParam();
  fixtures::FakeDesktop desktop;
  // Quillmo's own entry, a second copy of the program under another id, and a disk-usage tool:
  // all handle folders and sort first, none is a file manager to open one in.
  desktop.InstallApp(kQuillmo, QStringLiteral("Utility;"), QStringLiteral("inode/directory;"),
                     QStringLiteral("quillmo"));
  desktop.InstallApp(QStringLiteral("a-local-copy.desktop"), QStringLiteral("FileManager;"),
                     QStringLiteral("inode/directory;"), QStringLiteral("quillmo"));
  desktop.InstallApp(QStringLiteral("aa-usage.desktop"), QStringLiteral("Utility;"),
                     QStringLiteral("inode/directory;"));
  desktop.InstallApp(kOtherFiles, QStringLiteral("FileManager;"),
                     QStringLiteral("inode/directory;"));
  if (c.fileManagerInstalled) {
    desktop.InstallApp(kFiles, QStringLiteral("System;FileManager;"),
                       QStringLiteral("inode/directory;application/x-gnome-saved-search;"));
  }
  if (c.onBus) desktop.StartBusFileManager();
  if (c.defaultId == nullptr) {
    desktop.RemoveXdgUtils();
  } else {
    desktop.SetDefaultHandler(QString::fromUtf8(c.defaultId));
  }
  // other-files.desktop is a file manager, but only ever started as the default.
  if (c.defaultId == nullptr || QString::fromUtf8(c.defaultId) != kOtherFiles) {
    std::filesystem::remove(desktop.Path("share/applications/other-files.desktop"));
  }
  const QString folder = QString::fromStdString(desktop.Path("写真 #1"));

  const settings::FolderOpener::Result result = settings::FolderOpener::Open(folder);

  EXPECT_EQ(result.way, c.way);
  if (c.onBus) {
    EXPECT_EQ(desktop.BusShown(),
              QStringList{QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded)});
  }
  if (c.started != nullptr) {
    EXPECT_EQ(result.entry, QString::fromUtf8(c.started));
    EXPECT_EQ(desktop.Started(QString::fromUtf8(c.started)),
              QStringList{QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded)});
  }
  for (const QString& never :
       {kQuillmo, QStringLiteral("a-local-copy.desktop"), QStringLiteral("aa-usage.desktop")}) {
    EXPECT_EQ(desktop.Started(never, 0), QStringList()) << never.toStdString();
  }
  if (c.way == Way::kNone) {
    EXPECT_TRUE(desktop.NothingStarted());
    EXPECT_TRUE(result.message.contains(ui::ToQtIsolated(ui::FromQt(folder))))
        << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(QStringLiteral("ファイルマネージャが見つかりません")));
    EXPECT_EQ(result.message.contains(QStringLiteral("xdg-utils")), c.defaultId == nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderOpenerChoice,
    ::testing::Values(
        // The bus comes first, whatever the default handler is.
        OpenCase{"FileManagerOnTheBus", true, "other-files.desktop", true, Way::kFileManager1,
                 nullptr},
        OpenCase{"DefaultHandler", false, "other-files.desktop", true, Way::kDefaultHandler,
                 "other-files.desktop"},
        OpenCase{"DefaultIsQuillmo", false, "org.quillmo.Quillmo.desktop", true,
                 Way::kInstalledFileManager, "files.desktop"},
        OpenCase{"DefaultIsUnknown", false, "gone.desktop", true, Way::kInstalledFileManager,
                 "files.desktop"},
        OpenCase{"NoXdgUtils", false, nullptr, true, Way::kInstalledFileManager, "files.desktop"},
        OpenCase{"OnlyQuillmo", false, "org.quillmo.Quillmo.desktop", false, Way::kNone, nullptr},
        OpenCase{"NothingAndNoXdgUtils", false, nullptr, false, Way::kNone, nullptr}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

// Through the settings store as the window calls it: the control gets the focus, a folder that
// is gone is still handed over (the file manager says so), and no file manager is a message
// modal to the window that names the folder.
using OpenInExplorer = settings_test::StoreWindowFixture;

TEST_F(OpenInExplorer, FocusesTheControlAndOpensEvenAFolderThatIsGone) {
  const std::string gone = tree.Dir("消えた");
  std::filesystem::remove(gone);
  fixtures::FakeDesktop desktop;
  desktop.InstallApp(kFiles, QStringLiteral("FileManager;"), QStringLiteral("inode/directory;"));
  desktop.SetDefaultHandler(kFiles);
  other->setFocus();
  store.OpenInExplorer(list, gone);  // a message would be rejected and failed by the watchdog
  EXPECT_EQ(desktop.Started(kFiles),
            QStringList{QUrl::fromLocalFile(ui::ToQt(gone)).toString(QUrl::FullyEncoded)});
  EXPECT_EQ(QApplication::focusWidget(), list);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(OpenInExplorer, WithoutAFileManagerSaysSoNamingTheFolder) {
  const std::string folder = tree.Dir("フォルダ");
  fixtures::FakeDesktop desktop;
  desktop.InstallApp(kQuillmo, QStringLiteral("Utility;"), QStringLiteral("inode/directory;"),
                     QStringLiteral("quillmo"));
  desktop.SetDefaultHandler(kQuillmo);
  QString text;
  QWidget* parent = nullptr;
  fixtures::AnswerNextModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr) << modal->metaObject()->className();
    text = box->text();
    parent = box->parentWidget();
    box->accept();
  });
  store.OpenInExplorer(list, folder);
  ASSERT_FALSE(text.isEmpty()) << "no message";
  EXPECT_TRUE(text.contains(ui::ToQtIsolated(folder))) << text.toStdString();
  EXPECT_EQ(parent, &window);
  EXPECT_TRUE(desktop.NothingStarted());
}

}  // namespace
