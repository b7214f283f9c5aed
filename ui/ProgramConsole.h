// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the answers of the command line (--help, --version, --list and a wrong option) are
// printed. main() calls UseParentConsole before it prints them, and only then: a program
// started to show its window never touches a console.
//
// On Linux the standard streams are the terminal's or whatever the caller gave, and nothing
// is done (ui/os/linux). On Windows Quillmo.exe is a window program, which the system starts
// without standard streams when it is run from a console: there the streams that have no
// handle are opened on the console of the process that started it (ui/os/win32). A stream
// the caller redirected (to a file or a pipe) is left as it is.

namespace ui {

void UseParentConsole();

}  // namespace ui
