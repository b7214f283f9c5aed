// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One application's desktop entry (a freedesktop.org .desktop file), read far enough to start
// it on a folder or a file: its program line (Exec), the media types it handles, its categories.
// The folder opener and the help command use it to start the desktop's own programs directly,
// without going through xdg-open, which may hand a folder back to Quillmo.
#include <QString>
#include <QStringList>
#include <optional>

namespace settings {

class DesktopEntry {
 public:
  // The entry named by its desktop file id ("org.example.Files.desktop") in the first
  // applications folder (XDG_DATA_HOME, then XDG_DATA_DIRS) that has it; nothing when none
  // does or the file is no usable application entry.
  static std::optional<DesktopEntry> Find(const QString& id);
  // Every application entry in the applications folders, each id once (the first folder
  // that has it wins, as the desktop decides), in that order and by name within a folder.
  static QList<DesktopEntry> All();
  // Reads one file; nothing when it is no application entry, is hidden, or has no Exec.
  static std::optional<DesktopEntry> Read(const QString& path, const QString& id);

  const QString& Id() const { return id_; }
  const QStringList& MimeTypes() const { return mimeTypes_; }
  const QStringList& Categories() const { return categories_; }
  // The program the entry starts, as written (a name looked up on PATH, or a full path).
  QString Program() const { return exec_.isEmpty() ? QString() : exec_.first(); }
  // Whether its program (TryExec, else Exec's) is installed.
  bool IsInstalled() const;
  // The program and its arguments for opening path (a local file or folder): the field codes
  // %f %F %u %U take the path or its file URL, %c the name, %k the entry's file; the others
  // are dropped.
  QStringList CommandFor(const QString& path) const;
  // Starts CommandFor(path) as a process of its own; false when it could not be started.
  bool StartOn(const QString& path) const;

 private:
  QString id_;
  QString file_;
  QString name_;
  QString icon_;
  QString tryExec_;
  QStringList exec_;  // split into arguments, quoting undone
  QStringList mimeTypes_;
  QStringList categories_;
};

}  // namespace settings
