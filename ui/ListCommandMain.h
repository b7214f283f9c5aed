// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's entry for quillmo --list: reads the settings file the window would read (or
// none, with --no-filters), runs the listing of engine/ListCommand.h on the real file
// system and returns the exit status. No application object is made and no display is
// needed: main calls this before anything of the window exists.
#include <string>
#include <vector>

namespace ui {

// The arguments after the program's name, as ProgramArguments gives them; "--list" is among
// them.
int RunListCommand(const std::vector<std::string>& arguments);

}  // namespace ui
