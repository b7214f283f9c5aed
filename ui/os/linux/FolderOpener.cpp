// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/FolderOpener.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "ui/os/linux/DesktopEntry.h"
#include "ui/widgets/QtText.h"

namespace settings {

namespace {

// Tries the ways of showing a folder one after another and stops at the first that reports
// success. Each step signals failure with false or an empty value, so Open falls through to the
// next, and the message is built only after the last. Both steps that start a desktop entry ask
// IsQuillmo before StartOn, so a folder is not handed back to this program. The bus call and the
// xdg-mime query block the calling thread, each with its own time limit.
const QString kFolderType = QStringLiteral("inode/directory");
const QString kFileManagerService = QStringLiteral("org.freedesktop.FileManager1");

// Long enough for a file manager started by the bus to come up, short enough that a hung one
// does not freeze the window for long.
constexpr int kBusTimeoutMs = 5000;
constexpr int kXdgMimeTimeoutMs = 5000;

bool ShowOnBus(const QString& folder) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || bus.interface() == nullptr) return false;
  // Asked first so that, with no file manager on the bus, no call waits for an answer.
  const bool present =
      bus.interface()->isServiceRegistered(kFileManagerService).value() ||
      bus.interface()->activatableServiceNames().value().contains(kFileManagerService);
  if (!present) return false;
  QDBusMessage call = QDBusMessage::createMethodCall(
      kFileManagerService, QStringLiteral("/org/freedesktop/FileManager1"), kFileManagerService,
      QStringLiteral("ShowFolders"));
  call << QStringList{QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded)} << QString();
  const QDBusMessage reply = bus.call(call, QDBus::Block, kBusTimeoutMs);
  // An error reply and a timeout both arrive as an error message, which gives false here and lets
  // Open go on.
  return reply.type() == QDBusMessage::ReplyMessage;
}

// The default folder handler's desktop file id; empty when none is set or xdg-mime is missing.
QString DefaultHandler() {
  const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (xdgMime.isEmpty()) return {};
  QProcess query;
  query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), kFolderType});
  if (!query.waitForFinished(kXdgMimeTimeoutMs) || query.exitStatus() != QProcess::NormalExit ||
      query.exitCode() != 0) {
    // Matters only after a timeout; a process that has already ended is not affected.
    query.kill();
    return {};
  }
  // One id, possibly followed by others after a ';'.
  return QString::fromUtf8(query.readAllStandardOutput()).section(QLatin1Char(';'), 0, 0).trimmed();
}

QString NotOpenedMessage(const QString& folder, bool withoutXdgUtils) {
  QString text = QStringLiteral("フォルダ「") + ui::ToQtIsolated(ui::FromQt(folder)) +
                 QStringLiteral("」を開けません。ファイルマネージャが見つかりませんでした。");
  if (withoutXdgUtils) {
    text += QStringLiteral(
        "\nxdg-utils がインストールされていないため、既定のファイルマネージャを調べられません。");
  }
  return text;
}

}  // namespace

bool FolderOpener::IsQuillmo(const QString& id, const QString& program) {
  if (id == QStringLiteral(QUILLMO_APP_ID ".desktop")) return true;
  if (QFileInfo(program).fileName() == QStringLiteral("quillmo")) return true;
  const QString found =
      QDir::isAbsolutePath(program) ? program : QStandardPaths::findExecutable(program);
  // Comparing canonical paths follows symbolic links, so a link of another name to the running
  // binary still counts as Quillmo. A program not found on PATH leaves found empty and does not
  // match.
  return !found.isEmpty() &&
         QFileInfo(found).canonicalFilePath() ==
             QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
}

QString FolderOpener::FileOpenerMissing() {
  if (!QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty()) return {};
  return QStringLiteral(
      "xdg-utils がインストールされていないため、テキストを表示するプログラムを起動できません。");
}

FolderOpener::Result FolderOpener::Open(const QString& folder) {
  if (ShowOnBus(folder)) return {Way::kFileManager1, {}, {}};

  const QString defaultId = DefaultHandler();
  if (!defaultId.isEmpty()) {
    const auto entry = DesktopEntry::Find(defaultId);
    // StartOn comes last because it launches the program; the checks before it must already have
    // passed.
    if (entry && !IsQuillmo(entry->Id(), entry->Program()) && entry->StartOn(folder)) {
      return {Way::kDefaultHandler, entry->Id(), {}};
    }
  }

  for (const DesktopEntry& entry : DesktopEntry::All()) {
    // Handling inode/directory is not enough, as programs other than file managers can declare it
    // too.
    if (!entry.MimeTypes().contains(kFolderType) ||
        !entry.Categories().contains(QStringLiteral("FileManager")) ||
        IsQuillmo(entry.Id(), entry.Program()) || !entry.IsInstalled()) {
      continue;
    }
    // A failed start moves on to the next entry.
    if (entry.StartOn(folder)) return {Way::kInstalledFileManager, entry.Id(), {}};
  }

  // Looked up again because DefaultHandler returns the same empty id for a missing xdg-mime and
  // for no default set.
  const bool withoutXdgUtils = QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty();
  return {Way::kNone, {}, NotOpenedMessage(folder, withoutXdgUtils)};
}

}  // namespace settings
