// SPDX-License-Identifier: GPL-3.0-or-later
// Quillmo: gathers folders into a list and tidies them up.
#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <string>
#include <vector>

#include "ui/CommandLine.h"
#include "ui/Fonts.h"
#include "ui/ListCommandMain.h"
#include "ui/ProgramArguments.h"
#include "ui/ProgramIcon.h"
#include "ui/QtTranslations.h"
#include "ui/main/frmMain.h"

namespace {

void Write(std::FILE* stream, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
  std::fflush(stream);
}

}  // namespace

int main(int argc, char** argv) {
  // Before QApplication, which ends the program when there is no display to connect to.
  const std::vector<std::string> given = ui::ProgramArguments(argc, argv);
  QStringList arguments;
  for (const std::string& argument : given) arguments.append(QString::fromStdString(argument));
  const ui::CommandLine commandLine = ui::ParseCommandLine(arguments);
  if (commandLine.list) {
    return ui::RunListCommand({given.begin() + (given.empty() ? 0 : 1), given.end()});
  }
  if (commandLine.exitStatus) {
    Write(stdout, commandLine.standardOutput);
    Write(stderr, commandLine.standardError);
    return *commandLine.exitStatus;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillmo"));
  QApplication::setApplicationVersion(ui::ProgramVersion());
  // Ties the windows to the installed desktop entry (its name and icon in the task bar).
  QGuiApplication::setDesktopFileName(QStringLiteral(QUILLMO_APP_ID));
  QTranslator qtTexts;
  ui::InstallQtTranslations(qtTexts);

  QApplication::setWindowIcon(ui::ProgramIcon());  // the dialogs' title bars too
  ui::InstallFontSubstitutes();
  ui::frmMain window;
  window.show();
  if (!commandLine.folders.isEmpty()) {
    // Once the window is up, as a drop would come.
    QTimer::singleShot(
        0, &window, [&window, folders = commandLine.folders] { window.AddGivenFolders(folders); });
  }
  return app.exec();
}
