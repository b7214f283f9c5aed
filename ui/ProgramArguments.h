// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's command line as the core takes paths: every argument, the program's name
// first, as a std::string. On Linux these are argv's bytes as given (a folder name need not
// be UTF-8); on Windows argv holds the ANSI code page's rendering, which loses what code
// page 932 cannot hold, so the arguments are taken from the wide command line as UTF-8.
// main reads them once, before anything else. Each system's version is in ui/os/NAME/.
#include <string>
#include <vector>

namespace ui {

std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace ui
