// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: what each form of it asks for, and the real program answering --help,
// --version and a wrong option without any display to connect to.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <string>

#include "ui/CommandLine.h"

namespace {

// Terminal columns of a line: the East Asian wide and full-width characters take two.
int Columns(const QString& line) {
  int columns = 0;
  for (const char32_t c : line.toUcs4()) {
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                      (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                      (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                      (c >= 0xFFE0 && c <= 0xFFE6);
    columns += wide ? 2 : 1;
  }
  return columns;
}

struct ParseCase {
  const char* name;
  QStringList arguments;  // after the program's name
  std::optional<int> exitStatus;
  QStringList folders;
};
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class CommandLineParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CommandLineParse, GivesTheFoldersOrTheEnd) {
  const ParseCase& c = GetParam();
  const ui::CommandLine line =
      ui::ParseCommandLine(QStringList{QStringLiteral("quillmo")} + c.arguments);
  EXPECT_EQ(line.exitStatus, c.exitStatus);
  if (!c.exitStatus) {
    EXPECT_EQ(line.folders, c.folders);
  }
  // What ends the program says so on the fitting stream, and only there.
  EXPECT_EQ(line.standardOutput.isEmpty(), c.exitStatus != 0);
  EXPECT_EQ(line.standardError.isEmpty(), c.exitStatus != 1);
}

const QString kFolder = QStringLiteral("写真 2024");
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineParse,
    ::testing::Values(
        ParseCase{"None", {}, std::nullopt, {}},
        ParseCase{"Folders", {kFolder, QStringLiteral("/tmp")}, std::nullopt, {kFolder, "/tmp"}},
        ParseCase{"Help", {QStringLiteral("--help")}, 0, {}},
        ParseCase{"ShortHelpAfterAFolder", {kFolder, QStringLiteral("-h")}, 0, {}},
        ParseCase{"Version", {QStringLiteral("-v")}, 0, {}},
        ParseCase{"UnknownOption", {QStringLiteral("--size")}, 1, {}},
        ParseCase{"UnknownShortOption", {kFolder, QStringLiteral("-x")}, 1, {}},
        // After "--" an option's spelling is a folder's name; so is a lone "-".
        ParseCase{"AfterDoubleDash",
                  {QStringLiteral("--"), QStringLiteral("--help"), QStringLiteral("-")},
                  std::nullopt,
                  {QStringLiteral("--help"), QStringLiteral("-")}},
        // Qt's own options stay for QApplication, with their values.
        ParseCase{"QtOptions",
                  {QStringLiteral("-platform"), QStringLiteral("offscreen"),
                   QStringLiteral("-reverse"), kFolder},
                  std::nullopt,
                  {kFolder}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(CommandLineHelp, IsAlignedWithinEightyColumns) {
  const QStringList lines = ui::HelpText().split(QLatin1Char('\n'));
  int descriptionColumn = -1;
  for (const QString& line : lines) {
    EXPECT_LE(Columns(line), 80) << line.toStdString();
    // Every option's and argument's description begins in the same column.
    if (!line.startsWith(QStringLiteral("  "))) continue;
    // The indentation, and the option or argument with the blanks after it.
    static const QRegularExpression lead(QStringLiteral("^ +(?:\\S.*?  +)?"));
    const QString start = lead.match(line).captured(0);
    const int column = Columns(start);
    if (descriptionColumn < 0) descriptionColumn = column;
    EXPECT_EQ(column, descriptionColumn) << line.toStdString();
  }
  EXPECT_GT(descriptionColumn, 0);
}

struct RunCase {
  const char* name;
  QStringList arguments;
  int exitCode;
  const char* output;  // contained in standard output, or in standard error when it fails
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class CommandLineWithoutDisplay : public ::testing::TestWithParam<RunCase> {};

// The built program, run with no display of any kind and no platform chosen: Qt would end it
// (status 134) if it got as far as connecting.
TEST_P(CommandLineWithoutDisplay, AnswersAndEnds) {
  const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../quillmo");
  ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    environment.remove(QString::fromLatin1(name));
  }
  QProcess quillmo;
  quillmo.setProcessEnvironment(environment);
  quillmo.start(program, GetParam().arguments);
  ASSERT_TRUE(quillmo.waitForFinished(20000));
  EXPECT_EQ(quillmo.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(quillmo.exitCode(), GetParam().exitCode);
  const QString out = QString::fromUtf8(quillmo.readAllStandardOutput());
  const QString err = QString::fromUtf8(quillmo.readAllStandardError());
  const QString& answer = GetParam().exitCode == 0 ? out : err;
  EXPECT_TRUE(answer.contains(QString::fromUtf8(GetParam().output))) << answer.toStdString();
  EXPECT_EQ((GetParam().exitCode == 0 ? err : out).toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineWithoutDisplay,
    ::testing::Values(RunCase{"Help", {QStringLiteral("--help")}, 0, "-v, --version  バージョン"},
                      RunCase{"Version", {QStringLiteral("--version")}, 0, "Quillmo 1.0.0\n"},
                      RunCase{"WrongOption",
                              {QStringLiteral("/tmp"), QStringLiteral("--size=3")},
                              1,
                              "不明なオプションです: --size=3"}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

}  // namespace
