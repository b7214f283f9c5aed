// Quillmo: gathers folders into a list and tidies them up.
#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QTranslator>

#include "ui/CommandLine.h"
#include "ui/Fonts.h"
#include "ui/ProgramIcon.h"
#include "ui/QtTranslations.h"
#include "ui/main/frmMain.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillmo"));
  QApplication::setApplicationVersion(ui::ProgramVersion());
  // Ties the windows to the installed desktop entry (its name and icon in the task bar).
  QGuiApplication::setDesktopFileName(QStringLiteral(QUILLMO_APP_ID));
  QTranslator qtTexts;
  ui::InstallQtTranslations(qtTexts);  // before the command line: its messages are Qt's too
  const ui::CommandLine commandLine = ui::ParseCommandLine(app);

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
