#pragma once
// The program's command line:  quillmo [-h|--help] [-v|--version] [FOLDER...]
// Every FOLDER is added once the window has opened, as a drop of it would be; this is what a
// file manager's "Open with" runs. The usage and the option texts are Japanese; the option
// names are the usual English ones.
#include <QString>
#include <QStringList>

class QCoreApplication;

namespace ui {

struct CommandLine {
  QStringList folders;  // as given, in their order
};

// The program's version as the about dialog shows its number, e.g. "1.0.0".
QString ProgramVersion();

// Reads the application's arguments. --help and --version print to standard output and end
// the program with status 0; an unknown option prints a message to standard error and ends
// it with status 1.
CommandLine ParseCommandLine(const QCoreApplication& app);

}  // namespace ui
