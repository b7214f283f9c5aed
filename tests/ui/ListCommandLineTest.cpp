// SPDX-License-Identifier: GPL-3.0-or-later
// quillmo --list, the real program run without any display: its output is the list the
// window makes of the same tree with the same settings file, in every mode and both forms;
// its exit statuses and messages. And 一覧を保存 from the window: through its file dialog,
// and a failure told with the file and the reason.
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QRadioButton>
#include <QStringList>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "engine/ListCommand.h"
#include "engine/ListExport.h"
#include "engine/Messages.h"
#include "engine/SettingKeys.h"
#include "engine/list/ListView.h"
#include "fixtures/ModalAnswer.h"
#include "fixtures/TempTree.h"
#include "gtest/gtest.h"
#include "platform/text/Reasons.h"
#include "settings/SettingsTestSupport.h"
#include "ui/CommandLine.h"
#include "ui/main/frmMain.h"

namespace {

struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// The program is copied into a folder of its own, so that the settings file it reads (the
// one beside it) is the test's.
class ListCommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/../quillmo");
    ASSERT_TRUE(QFileInfo(built).isExecutable()) << built.toStdString();
    program = QString::fromStdString(home.Path("quillmo"));
    ASSERT_TRUE(QFile::copy(built, program));
    ini = home.Path("quillmo.ini");
    std::ofstream(ini, std::ios::binary) << settings_test::FileWith(
        {{engine::SettingKeys::kFlrHidden, 1}, {engine::SettingKeys::kNoName, "skip"}});

    root = tree.Dir("tree");
    tree.File("tree/a/b/f", 100);
    tree.File("tree/a/g", 20);
    tree.File("tree/skipped/h", 3);
    tree.File("tree/.hidden/i", 4);
    tree.File("tree/日本語, \"名前\"/j", 5000);
    tree.File("tree/two\nlines/k", 7);
    tree.File(std::string("tree/bad\xFF/l"), 9);
  }

  // No display of any kind, no platform chosen: Qt would end the program if it tried one.
  // With obeyPermissions, run without root's permission override (DESIGN.md "Testing as
  // root"): setpriv drops it from the bounding set, so the program cannot get it back.
  ProgramRun RunProgram(const QStringList& arguments, bool obeyPermissions = false) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
      environment.remove(QString::fromLatin1(name));
    QProcess quillmo;
    quillmo.setProcessEnvironment(environment);
    if (obeyPermissions) {
      quillmo.start(QStringLiteral("setpriv"),
                    QStringList{QStringLiteral("--bounding-set=-dac_override,-dac_read_search,"
                                               "-fowner"),
                                program} +
                        arguments);
    } else {
      quillmo.start(program, arguments);
    }
    ProgramRun run;
    if (!quillmo.waitForFinished(30000)) return run;
    if (quillmo.exitStatus() == QProcess::NormalExit) run.exitCode = quillmo.exitCode();
    run.out = quillmo.readAllStandardOutput().toStdString();
    run.err = quillmo.readAllStandardError().toStdString();
    return run;
  }

  // The window's list of the tree, made with the same settings file in the mode given.
  std::string WindowList(int mode, engine::ListTextForm form) const {
    ui::frmMain window(QString::fromStdString(ini));
    window.Option1[mode]->click();
    window.AddGivenFolders({QString::fromStdString(root)});
    return engine::ListText(window.ListItems(), form);
  }

  fixtures::TempTree home;
  fixtures::TempTree tree;
  QString program;
  std::string ini;
  std::string root;
};

TEST_F(ListCommandLine, PrintsTheWindowsListInEveryModeAndBothForms) {
  const QString folder = QString::fromStdString(root);
  struct Case {
    QStringList options;
    int windowMode;
  };
  const Case cases[] = {{{}, 2},
                        {{QStringLiteral("--mode"), QStringLiteral("all")}, 2},
                        {{QStringLiteral("--mode=sub")}, 1},
                        {{QStringLiteral("--mode"), QStringLiteral("folder")}, 0}};
  for (const Case& c : cases) {
    for (bool csv : {false, true}) {
      QStringList arguments{QStringLiteral("--list")};
      arguments << c.options;
      if (csv) arguments << QStringLiteral("--csv");
      arguments << folder;
      const ProgramRun run = RunProgram(arguments);
      const std::string shown = arguments.join(QLatin1Char(' ')).toStdString();
      EXPECT_EQ(run.exitCode, 0) << shown << "\n" << run.err;
      EXPECT_EQ(run.err, "") << shown;
      EXPECT_EQ(run.out, WindowList(c.windowMode, csv ? engine::ListTextForm::kCsv
                                                      : engine::ListTextForm::kTabsBare))
          << shown;
    }
  }
  // The settings file's filters were in force: without them the hidden and the named folder
  // come too.
  const std::string filtered = RunProgram({QStringLiteral("--list"), folder}).out;
  EXPECT_EQ(filtered.find("skipped"), std::string::npos);
  EXPECT_EQ(filtered.find(".hidden"), std::string::npos);
  const std::string all =
      RunProgram({QStringLiteral("--list"), QStringLiteral("--no-filters"), folder}).out;
  EXPECT_NE(all.find("skipped"), std::string::npos);
  EXPECT_NE(all.find(".hidden"), std::string::npos);
}

TEST_F(ListCommandLine, ExitStatusesAndMessages) {
  const std::string missing = tree.Path("missing");
  const std::string file = tree.File("plain", 1);
  struct Case {
    const char* what;
    QStringList arguments;
    int exitCode;
    const char* err;  // contained in standard error
  };
  const Case cases[] = {
      {"help", {QStringLiteral("--list"), QStringLiteral("--help")}, 0, ""},
      {"no folder", {QStringLiteral("--list")}, 2, "一覧にするフォルダを指定してください。"},
      {"a wrong mode",
       {QStringLiteral("--list"), QStringLiteral("--mode"), QStringLiteral("tree"),
        QString::fromStdString(root)},
       2,
       "--mode の値「tree」は使えません。"},
      {"a wrong option",
       {QStringLiteral("--list"), QStringLiteral("--size"), QString::fromStdString(root)},
       2,
       "不明なオプションです: --size"},
      {"a missing folder and a file, beside a folder",
       {QStringLiteral("--list"), QString::fromStdString(missing), QString::fromStdString(file),
        QString::fromStdString(root)},
       1,
       ""},
  };
  for (const Case& c : cases) {
    const ProgramRun run = RunProgram(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what << "\n" << run.err;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << c.what << "\n" << run.err;
  }
  const ProgramRun help = RunProgram({QStringLiteral("--list"), QStringLiteral("--help")});
  EXPECT_NE(help.out.find("--no-filters"), std::string::npos);

  // The folders that can be listed still are; each that cannot is named with its reason.
  const ProgramRun partly =
      RunProgram({QStringLiteral("--list"), QString::fromStdString(missing),
                  QString::fromStdString(file), QString::fromStdString(root)});
  EXPECT_EQ(partly.out, WindowList(2, engine::ListTextForm::kTabsBare));
  EXPECT_NE(partly.err.find("「" + missing + "」は一覧にできません。理由: 見つかりません。"),
            std::string::npos)
      << partly.err;
  EXPECT_NE(partly.err.find("「" + file + "」は一覧にできません。理由: フォルダではありません。"),
            std::string::npos)
      << partly.err;

  // A settings file that cannot be read lists nothing rather than list with other filters.
  std::remove(ini.c_str());
  home.Dir("quillmo.ini");
  const ProgramRun unreadable =
      RunProgram({QStringLiteral("--list"), QString::fromStdString(root)});
  EXPECT_EQ(unreadable.exitCode, 1);
  EXPECT_EQ(unreadable.out, "");
  EXPECT_NE(unreadable.err.find("設定ファイル「" + ini + "」が使えないため"), std::string::npos)
      << unreadable.err;
  EXPECT_EQ(RunProgram({QStringLiteral("--list"), QStringLiteral("--no-filters"),
                        QString::fromStdString(root)})
                .exitCode,
            0);
}

// skip_unreadable: on, a folder of mode 000 is told on standard error after the rows, the size
// above it is written with the lower bound's field, status 3; off, the add ends, status 1,
// and the message names the option.
TEST_F(ListCommandLine, FollowsTheSettingToGoOnPastUnreadableFolders) {
  const std::string locked = tree.Dir("tree/zlocked");
  tree.File("tree/zlocked/m", 8);
  tree.Chmod("tree/zlocked", 0);
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    std::ofstream(ini, std::ios::binary | std::ios::trunc)
        << settings_test::FileWith({{engine::SettingKeys::kFlrHidden, 1},
                                    {engine::SettingKeys::kNoName, "skip"},
                                    {engine::SettingKeys::kGoOnUnreadable, on ? 1 : 0}});
    const ProgramRun run =
        RunProgram({QStringLiteral("--list"), QString::fromStdString(root)}, true);
    if (on) {
      EXPECT_EQ(run.exitCode, engine::kListSkipped) << run.err;
      EXPECT_EQ(run.err, std::string("quillmo: ") + engine::messages::kSkippedFolders +
                             "\nquillmo: " + locked + "  （" + platform::reasons::kAccessDenied +
                             "）\n");
      EXPECT_NE(run.out.find("\t" + root + "\t≧\n"), std::string::npos) << run.out;
      EXPECT_NE(run.out.find("\t" + tree.Path("tree/a") + "\n"), std::string::npos) << run.out;
    } else {
      EXPECT_EQ(run.exitCode, engine::kListFailed);
      EXPECT_EQ(run.out, "");
      EXPECT_NE(run.err.find(locked), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(engine::messages::kGoOnUnreadableHint), std::string::npos) << run.err;
    }
  }
}

// Standard error on a terminal (a pseudo-terminal Python opens) shows the progress line,
// rewritten in place and wiped at the end; on a pipe it stays empty (the test above).
TEST_F(ListCommandLine, ShowsAProgressLineOnlyOnATerminal) {
  const char* onTerminal = R"PY(
import os, pty, subprocess, sys
leader, follower = pty.openpty()
done = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=follower)
os.close(follower)
shown = b''
try:
    while True:
        got = os.read(leader, 4096)
        if not got:
            break
        shown += got
except OSError:
    pass
sys.stdout.buffer.write(shown)
sys.exit(done.returncode)
)PY";
  QProcess python;
  python.start(QStringLiteral("python3"),
               {QStringLiteral("-c"), QString::fromUtf8(onTerminal), program,
                QStringLiteral("--list"), QString::fromStdString(root)});
  ASSERT_TRUE(python.waitForFinished(30000));
  EXPECT_EQ(python.exitCode(), 0);
  const std::string shown = python.readAllStandardOutput().toStdString();
  EXPECT_EQ(shown.rfind('\r', 0), 0u) << shown;
  EXPECT_NE(shown.find("個のﾌｫﾙﾀﾞ"), std::string::npos) << shown;
  EXPECT_TRUE(shown.ends_with("\r\x1b[K")) << shown;
}

TEST(CommandLineList, TakesOverAmongTheOptionsButNotAfterADoubleDash) {
  EXPECT_TRUE(ui::ParseCommandLine({QStringLiteral("quillmo"), QStringLiteral("--csv"),
                                    QStringLiteral("--list"), QStringLiteral("/tmp")})
                  .list);
  const ui::CommandLine folders = ui::ParseCommandLine(
      {QStringLiteral("quillmo"), QStringLiteral("--"), QStringLiteral("--list")});
  EXPECT_FALSE(folders.list);
  EXPECT_EQ(folders.folders, QStringList{QStringLiteral("--list")});
}

TEST_F(ListCommandLine, AMissingSettingsFileMeansTheFirstRunsFiltersAndIsNotWritten) {
  std::remove(ini.c_str());
  const ProgramRun run = RunProgram({QStringLiteral("--list"), QString::fromStdString(root)});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find(".hidden"), std::string::npos);  // hidden folders are let in at first
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(ini)));
}

// A file of 1,000 bytes with two names in tree/a/b and a third in tree/a (beside files of 100
// and 20 bytes with one name): the listing counts it as the settings file says, once when the
// file has no record of it, also with --no-filters.
TEST_F(ListCommandLine, CountsAFileOfSeveralNamesAsTheSettingsFileSays) {
  tree.File("tree/a/b/m", 1000);
  for (const char* name : {"tree/a/b/m2", "tree/a/m3"}) {
    ASSERT_EQ(::link(tree.Path("tree/a/b/m").c_str(), tree.Path(name).c_str()), 0);
  }
  const QString folder = QString::fromStdString(tree.Path("tree/a"));
  auto sizes = [&](const QStringList& options) {
    const ProgramRun run = RunProgram(
        QStringList{QStringLiteral("--list"), QStringLiteral("--mode=sub")} << options << folder);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::string sizes;  // the second field of each line
    std::size_t line = 0;
    while (line < run.out.size()) {
      const std::size_t tab = run.out.find('\t', line);
      const std::size_t end = run.out.find('\n', line);
      sizes += run.out.substr(tab + 1, run.out.find('\t', tab + 1) - tab - 1) + " ";
      line = end + 1;
    }
    return sizes;
  };
  EXPECT_EQ(sizes({}), "1120 1100 ");  // the settings file has no record of it: once
  EXPECT_EQ(sizes({QStringLiteral("--no-filters")}), "1120 1100 ");
  std::ofstream(ini, std::ios::binary)
      << settings_test::FileWith({{engine::SettingKeys::kLinksOnce, 0}});
  EXPECT_EQ(sizes({}), "3120 2100 ");
}

TEST_F(ListCommandLine, TheWindowSavesItsListThroughTheFileDialogAndTellsAFailure) {
  ui::frmMain window(QString::fromStdString(ini));
  window.AddGivenFolders({QString::fromStdString(root)});
  ASSERT_GT(window.ListItems().Count(), 3);
  const std::string saved = tree.Path("saved.tsv");
  fixtures::AnswerNextModal([&saved](QWidget* dialog) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    ASSERT_NE(files, nullptr);
    // Typed as the user types it: the name box takes a whole path too.
    auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QString::fromStdString(saved));
    QMetaObject::invokeMethod(files, "accept");
  });
  window.mn_save->trigger();
  ASSERT_TRUE(fixtures::WaitForModalAnswers());
  std::ifstream in(saved, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            engine::ListText(window.ListItems(), engine::ListTextForm::kTabs));

  const std::string nowhere = tree.Path("no such folder/list.csv");
  QString told;
  fixtures::AnswerNextModal([&told](QWidget* dialog) {
    told = fixtures::MessageBoxText(dialog);
    fixtures::PressButton(dialog, QMessageBox::Ok);
  });
  EXPECT_FALSE(window.SaveListTo(nowhere));
  ASSERT_TRUE(fixtures::WaitForModalAnswers());
  EXPECT_TRUE(told.contains(QStringLiteral("一覧をファイル「")) &&
              told.contains(QStringLiteral("no such folder")) &&
              told.contains(QStringLiteral("理由: ")))
      << told.toStdString();
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(nowhere)));
}

}  // namespace
