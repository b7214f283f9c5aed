// SPDX-License-Identifier: GPL-3.0-or-later
// The command line on Windows, split by the system's own rules (CommandLineToArgvW) from the
// wide command line and written as UTF-8: argv is in the ANSI code page and would turn a
// folder name outside code page 932 into question marks.
#include "ui/ProgramArguments.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <QString>

namespace ui {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    arguments.push_back(QString::fromWCharArray(wide[i]).toStdString());
  LocalFree(wide);
  return arguments;
}

}  // namespace ui
