// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop system information tools on Linux (see ui/settings/SystemInfoTool.h).
#include "ui/settings/SystemInfoTool.h"

#include <QProcess>
#include <QStandardPaths>

namespace settings {

namespace {

struct Known {
  const char* desktops;  // the XDG_CURRENT_DESKTOP names it belongs to, ':' between them
  const char* program;
  QStringList arguments;
};

// Each desktop's page about the computer (device, system, processor, memory, graphics), as
// Debian packages them; the desktop-neutral hardware overviews last.
const std::vector<Known>& KnownTools() {
  static const std::vector<Known> tools{
      {"GNOME:Unity:ubuntu", "gnome-control-center", {QStringLiteral("info-overview")}},
      {"Budgie", "budgie-control-center", {QStringLiteral("info-overview")}},
      {"KDE", "kinfocenter", {}},
      {"XFCE", "xfce4-about", {}},  // its first page is the system's
      {"X-Cinnamon:Cinnamon", "cinnamon-settings", {QStringLiteral("info")}},
      {"MATE", "mate-system-monitor", {QStringLiteral("--show-system-tab")}},
      {"", "hardinfo2", {}},
      {"", "hardinfo", {}},
      {"", "cpu-x", {}},
  };
  return tools;
}

bool BelongsToCurrentDesktop(const Known& tool) {
  const QStringList current =
      qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts);
  const QStringList own =
      QString::fromLatin1(tool.desktops).split(QLatin1Char(':'), Qt::SkipEmptyParts);
  for (const QString& name : current) {
    if (own.contains(name, Qt::CaseInsensitive)) return true;
  }
  return false;
}

}  // namespace

std::vector<SystemInfoTool::Tool> SystemInfoTool::Installed() {
  std::vector<Tool> current, others;
  for (const Known& known : KnownTools()) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(known.program));
    if (path.isEmpty()) continue;
    (BelongsToCurrentDesktop(known) ? current : others).push_back({path, known.arguments});
  }
  current.insert(current.end(), others.begin(), others.end());
  return current;
}

bool SystemInfoTool::StartFirst() {
  for (const Tool& tool : Installed()) {
    // A process of its own: the dialog neither waits for it nor ends it.
    if (QProcess::startDetached(tool.program, tool.arguments)) return true;
  }
  return false;
}

}  // namespace settings
