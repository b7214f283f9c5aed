// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message box that tells the user the settings file could not be read or written: it
// names the file and the system's reason, and says how the program goes on. QtMyMdl shows it
// for every failure its store reports.
#include <QString>

#include "settings/MyMdl.h"

class QWidget;

namespace settings {

QString SettingsFailureText(const SettingsFileFailure& failure);
// A modal warning over parent (the active window when parent is null).
void ShowSettingsFailure(QWidget* parent, const SettingsFileFailure& failure);

}  // namespace settings
