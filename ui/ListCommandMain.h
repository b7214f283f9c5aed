// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's entry for quillmo --list: reads the settings file the window would read (or
// none, with --no-filters), runs the listing of engine/ListCommand.h on the real file
// system and returns the exit status. No application object is made and no display is
// needed: main calls this before anything of the window exists.
namespace ui {

// argv as main receives it, the program's name first; "--list" is among the arguments.
int RunListCommand(int argc, char** argv);

}  // namespace ui
