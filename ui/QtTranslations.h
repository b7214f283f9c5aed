// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own texts in Japanese: the folder picker's buttons and labels, the message boxes'
// buttons, the text boxes' context menus. Qt ships them as qtbase_ja.qm (Debian's
// qt6-translations-l10n) in its translations folder. Called once at start-up, after the
// QApplication exists and before the first window; the program is Japanese whatever the
// system's language, so Japanese is loaded always.
#include <QString>

class QTranslator;

namespace ui {

// The folder Qt's translations are read from.
QString QtTranslationsPath();

// Loads qtbase_ja into translator and installs it in the application. False, and Qt's texts
// stay English, when the translations are not installed.
bool InstallQtTranslations(QTranslator& translator);

}  // namespace ui
