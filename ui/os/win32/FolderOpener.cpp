// SPDX-License-Identifier: GPL-3.0-or-later
// The folder opener on Windows: the Explorer, started on the folder. Windows has no desktop
// entries and Quillmo registers itself for no folders there, so the Explorer cannot hand the
// folder back to Quillmo.
#include "ui/settings/FolderOpener.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "ui/widgets/QtText.h"

namespace settings {

bool FolderOpener::IsQuillmo(const QString& /*id*/, const QString& program) {
  return QFileInfo(program).canonicalFilePath() ==
         QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
}

// The shell opens a text file by its file type, which Windows always has a program for.
QString FolderOpener::FileOpenerMissing() { return {}; }

FolderOpener::Result FolderOpener::Open(const QString& folder) {
  // explorer.exe takes the folder as one argument in the system's form (backslashes).
  if (QProcess::startDetached(QStringLiteral("explorer.exe"), {QDir::toNativeSeparators(folder)})) {
    return {Way::kExplorer, {}, {}};
  }
  return {Way::kNone,
          {},
          QStringLiteral("フォルダ「") + ui::ToQtIsolated(ui::FromQt(folder)) +
              QStringLiteral("」を開けません。エクスプローラを起動できませんでした。")};
}

}  // namespace settings
