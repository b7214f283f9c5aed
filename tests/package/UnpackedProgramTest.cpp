// SPDX-License-Identifier: GPL-3.0-or-later
// The unpacked Debian package: its program run from the unpacked root as an installed
// program is, offscreen, with a probe plugin reporting what its window shows
// (probe/QuillmoProbe.cpp); its icon files against the program's own drawing.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTranslator>
#include <cstdlib>

#include "fixtures/TempTree.h"
#include "ui/ProgramIcon.h"
#include "ui/QtTranslations.h"
#include "ui/widgets/QtText.h"

namespace {

const QString kRoot = QStringLiteral(QUILLMO_PACKAGE_ROOT);
const QString kProgram = kRoot + QStringLiteral("/usr/bin/quillmo");

// One run of the unpacked program with the probe doing `what`.
struct ProgramRun {
  QTemporaryDir config;  // the XDG_CONFIG_HOME of the run
  QJsonObject seen;
  int exitCode = -1;
  QString output;
};

void RunProbed(ProgramRun& run, const QString& what, const QStringList& arguments,
               const QString& workingDir = QString(),
               const QProcessEnvironment& changes = QProcessEnvironment()) {
  ASSERT_TRUE(QFileInfo(kProgram).isExecutable()) << "not unpacked: " << kProgram.toStdString();
  QTemporaryDir scratch;
  const QString out = scratch.filePath(QStringLiteral("seen.json"));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), run.config.path());
  env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(QUILLMO_PROBE_PLUGINS));
  env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("quillmoprobe"));
  env.insert(QStringLiteral("QUILLMO_PROBE"), what);
  env.insert(QStringLiteral("QUILLMO_PROBE_OUT"), out);
  for (const QString& name : changes.keys()) env.insert(name, changes.value(name));
  QProcess process;
  process.setProcessEnvironment(env);
  process.setProcessChannelMode(QProcess::MergedChannels);
  if (!workingDir.isEmpty()) process.setWorkingDirectory(workingDir);
  process.start(kProgram, arguments);
  ASSERT_TRUE(process.waitForFinished(60000)) << "the program did not end";
  run.exitCode = process.exitCode();
  run.output = QString::fromLocal8Bit(process.readAll());
  QFile file(out);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly))
      << "the probe reported nothing: " << run.output.toStdString();
  run.seen = QJsonDocument::fromJson(file.readAll()).object();
  ASSERT_FALSE(run.seen.contains(QStringLiteral("timeout"))) << run.output.toStdString();
}

TEST(UnpackedProgram, FoldersOnTheCommandLineAreAddedAndANonFolderIsNamed) {
  fixtures::TempTree tree;
  tree.Dir("A/x/y");
  tree.Dir("B");
  tree.File("file.txt", 3);
  ProgramRun run;
  // B relative to the working folder; a missing path and a file are no folders.
  RunProbed(run, QStringLiteral("list"),
            {ui::ToQt(tree.Path("A")), QStringLiteral("B/"), ui::ToQt(tree.Path("missing")),
             ui::ToQt(tree.Path("file.txt"))},
            ui::ToQt(tree.Root()));
  QStringList paths;
  for (const auto& path : run.seen.value(QStringLiteral("paths")).toArray())
    paths << path.toString();
  // The mode at start is the whole subtree, as a drop would add.
  EXPECT_EQ(paths, (QStringList{ui::ToQt(tree.Path("A")), ui::ToQt(tree.Path("A/x")),
                                ui::ToQt(tree.Path("A/x/y")), ui::ToQt(tree.Path("B"))}));
  EXPECT_EQ(run.seen.value(QStringLiteral("count")).toString(), QStringLiteral("4 個のﾌｫﾙﾀﾞ"));
  const QString message = run.seen.value(QStringLiteral("message")).toString();
  EXPECT_TRUE(message.contains(ui::ToQtIsolated(tree.Path("missing")) +
                               QStringLiteral(": 見つかりません。")))
      << message.toStdString();
  EXPECT_TRUE(message.contains(ui::ToQtIsolated(tree.Path("file.txt")) +
                               QStringLiteral(": フォルダではありません。")))
      << message.toStdString();
  EXPECT_FALSE(message.contains(ui::ToQtIsolated(tree.Path("A")) + QLatin1Char(':')))
      << message.toStdString();
}

// A Wayland compositor of the test's own: weston's headless backend on a socket in a private
// runtime folder, ended with the test.
class Weston {
 public:
  Weston() {
    runtime_.setAutoRemove(true);
    QFile::setPermissions(runtime_.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("DISPLAY"));
    weston_.setProcessEnvironment(env);
    weston_.setProcessChannelMode(QProcess::MergedChannels);
    // Weston 10 (Debian 12) names the backend by its module, later ones by a short name.
    for (const QString& backend :
         {QStringLiteral("headless-backend.so"), QStringLiteral("headless")}) {
      weston_.start(QStringLiteral("weston"),
                    {QStringLiteral("--backend=") + backend, QStringLiteral("--socket=") + kSocket,
                     QStringLiteral("--idle-time=0")});
      if (!weston_.waitForStarted(10000)) break;
      QElapsedTimer clock;
      clock.start();
      while (!QFileInfo::exists(runtime_.filePath(kSocket)) && clock.elapsed() < 10000 &&
             weston_.state() == QProcess::Running) {
        weston_.waitForFinished(50);
      }
      if (weston_.state() == QProcess::Running && QFileInfo::exists(runtime_.filePath(kSocket))) {
        return;
      }
      weston_.waitForFinished(1000);
      log_ += weston_.readAll();
    }
  }
  ~Weston() {
    weston_.terminate();
    if (!weston_.waitForFinished(5000)) weston_.kill();
    weston_.waitForFinished();
  }
  bool Running() const { return weston_.state() == QProcess::Running; }
  QString Log() const { return QString::fromLocal8Bit(log_); }
  // What a program needs to run on it.
  QProcessEnvironment Client() const {
    QProcessEnvironment env;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), kSocket);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    return env;
  }

 private:
  const QString kSocket = QStringLiteral("quillmo-test");
  QTemporaryDir runtime_;
  QProcess weston_;
  QByteArray log_;
};

// Debian's default desktop runs on Wayland: the installed program starts there (with the
// recommended qt6-wayland), not through XWayland, and adds the folder it was given.
TEST(UnpackedProgram, RunsOnWaylandAndAddsTheFolderGiven) {
  Weston weston;
  ASSERT_TRUE(weston.Running()) << "weston did not start: " << weston.Log().toStdString();
  fixtures::TempTree tree;
  tree.Dir("写真/x");
  ProgramRun run;
  RunProbed(run, QStringLiteral("list"),
            {ui::ToQt(tree.Path("写真")), ui::ToQt(tree.Path("missing"))}, QString(),
            weston.Client());
  EXPECT_EQ(run.seen.value(QStringLiteral("platform")).toString(), QStringLiteral("wayland"))
      << run.output.toStdString();
  QStringList paths;
  for (const auto& path : run.seen.value(QStringLiteral("paths")).toArray()) {
    paths << path.toString();
  }
  EXPECT_EQ(paths, (QStringList{ui::ToQt(tree.Path("写真")), ui::ToQt(tree.Path("写真/x"))}));
}

// Root can write to the unpacked bin folder, yet the installed program keeps its settings
// per user.
TEST(UnpackedProgram, KeepsItsSettingsInTheUsersConfigurationFolder) {
  ProgramRun run;
  RunProbed(run, QStringLiteral("help"), {});
  EXPECT_TRUE(QFileInfo(run.config.filePath(QStringLiteral("Quillmo/quillmo.ini"))).isFile())
      << run.output.toStdString();
  EXPECT_FALSE(QFileInfo::exists(kRoot + QStringLiteral("/usr/bin/quillmo.ini")));
  const QStringList beside =
      QDir(kRoot + QStringLiteral("/usr/bin")).entryList(QDir::Files | QDir::Hidden);
  EXPECT_EQ(beside, QStringList{QStringLiteral("quillmo")});
}

TEST(UnpackedProgram, HelpOpensTheInstalledReadme) {
  ProgramRun run;
  RunProbed(run, QStringLiteral("help"), {});
  EXPECT_EQ(QFileInfo(run.seen.value(QStringLiteral("opened")).toString()).canonicalFilePath(),
            QFileInfo(kRoot + QStringLiteral("/usr/share/quillmo/readme.txt")).canonicalFilePath());
}

// What Qt's Japanese translations say, read from the installed .qm file itself.
TEST(UnpackedProgram, TheFolderPickerSpeaksJapanese) {
  QTranslator qtTexts;
  ASSERT_TRUE(qtTexts.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                           QStringLiteral("_"), ui::QtTranslationsPath()))
      << "Qt's translations are not installed in " << ui::QtTranslationsPath().toStdString();
  const QString choose = qtTexts.translate("QFileDialog", "&Choose");
  const QString cancel = qtTexts.translate("QPlatformTheme", "Cancel");
  ASSERT_FALSE(choose.isEmpty());
  ASSERT_NE(choose, QStringLiteral("&Choose"));

  ProgramRun run;
  RunProbed(run, QStringLiteral("picker"), {});
  EXPECT_EQ(run.seen.value(QStringLiteral("accept")).toString(), choose);
  if (!cancel.isEmpty()) {
    EXPECT_EQ(run.seen.value(QStringLiteral("reject")).toString(), cancel);
  }
}

TEST(InstalledIcons, EveryPngIsTheProgramsOwnDrawing) {
  for (int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString file = kRoot + QStringLiteral("/usr/share/icons/hicolor/%1x%1/apps/%2.png")
                                     .arg(side)
                                     .arg(QStringLiteral(QUILLMO_APP_ID));
    const QImage installed(file);
    ASSERT_FALSE(installed.isNull()) << file.toStdString();
    const QImage drawn = ui::ProgramIconPixmap(side).toImage().convertToFormat(installed.format());
    EXPECT_EQ(installed.size(), QSize(side, side)) << side;
    EXPECT_TRUE(installed == drawn) << "the " << side << " px icon differs from the program's";
  }
}

// The scalable icon is drawn by another rasteriser, so its edges may differ by a shade; the
// picture must not (a pixel's channels, on average, within half a step of 255).
TEST(InstalledIcons, TheScalableIconIsTheSameDrawing) {
  const QString file = kRoot + QStringLiteral("/usr/share/icons/hicolor/scalable/apps/%1.svg")
                                   .arg(QStringLiteral(QUILLMO_APP_ID));
  QSvgRenderer svg(file);
  ASSERT_TRUE(svg.isValid()) << file.toStdString();
  for (int side : {48, 128}) {
    QImage rendered(side, side, QImage::Format_ARGB32);
    rendered.fill(Qt::transparent);
    {
      QPainter painter(&rendered);
      svg.render(&painter);
    }
    const QImage drawn =
        ui::ProgramIconPixmap(side).toImage().convertToFormat(QImage::Format_ARGB32);
    long long difference = 0;
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        const QRgb a = rendered.pixel(x, y);
        const QRgb b = drawn.pixel(x, y);
        difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                      std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
      }
    }
    EXPECT_LT(static_cast<double>(difference) / (side * side * 4), 0.5) << side << " px";
  }
}

}  // namespace
