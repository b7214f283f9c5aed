// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's command line:  quillmo [-h|--help] [-v|--version] [FOLDER...], and the
// listing without a window, quillmo --list ... FOLDER... (engine/ListCommand.h)
// Every FOLDER is added once the window has opened, as a drop of it would be; this is what a
// file manager's "Open with" runs. The usage and the messages are Japanese; the option names
// are the usual English ones.
//
// The command line is read before the application object exists, so --help, --version and a
// wrong option need no display (a terminal without one, a build machine): main prints what the
// answer says and ends with its status. Qt's own options (-platform NAME, -style NAME, ...)
// are left for QApplication, which takes them out of argv itself.
#include <QString>
#include <QStringList>
#include <optional>

namespace ui {

struct CommandLine {
  QStringList folders;  // as given, in their order
  // --list among the options (before any "--"): the listing command line runs instead of the
  // window, reading the raw arguments itself (ui/ListCommandMain.h); nothing else is set.
  bool list = false;
  // Set when the program ends here, without a window: its exit status (0 for --help and
  // --version, 1 for a wrong option) and what goes to standard output and standard error.
  std::optional<int> exitStatus;
  QString standardOutput;
  QString standardError;
};

// The program's version as the about dialog shows its number, e.g. "1.0.0".
QString ProgramVersion();

// The usage as --help prints it: aligned, at most 80 terminal columns a line (a Japanese
// character takes two).
QString HelpText();

// Reads the arguments, the program's name first, as main receives them.
CommandLine ParseCommandLine(const QStringList& arguments);

}  // namespace ui
