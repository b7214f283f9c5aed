// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's own system information tool, started by the about dialog's ｼｽﾃﾑ情報 button
// before the registry's tool. Each system gives its own (ui/os/F/SystemInfoTool.cpp, chosen by
// the build): on Linux the tool of the desktop the user runs (XDG_CURRENT_DESKTOP) first, then
// any other desktop's, then the desktop-neutral overviews, each a program with the arguments
// that open its system page, looked up on PATH; on Windows none, so the dialog goes straight
// on to the tool the registry names (the system's msinfo32).
#include <QString>
#include <QStringList>
#include <vector>

namespace settings {

class SystemInfoTool {
 public:
  struct Tool {
    QString program;  // the full path found on PATH
    QStringList arguments;
  };

  // The installed tools, the current desktop's first; empty when none is installed.
  static std::vector<Tool> Installed();
  // Starts the first installed tool that can be started, as a process of its own; false when
  // none could be.
  static bool StartFirst();
};

}  // namespace settings
