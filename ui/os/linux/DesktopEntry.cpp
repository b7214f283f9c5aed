// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/os/linux/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

namespace settings {

namespace {

// The Exec line's arguments: blanks separate them, double quotes group them, and inside
// quotes a backslash takes the next character as it is.
QStringList SplitExec(const QString& line) {
  QStringList arguments;
  // The argument being built. started tells an empty quoted argument from mere blanks: app "" x
  // gives three arguments, the middle one empty, because the opening quote sets started even
  // though current stays empty.
  QString current;
  bool inQuotes = false, started = false;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    if (inQuotes) {
      // A backslash that ends the line has no character to take, so it falls through and is kept
      // as ordinary text.
      if (c == QLatin1Char('\\') && i + 1 < line.size()) {
        current += line[++i];
      } else if (c == QLatin1Char('"')) {
        inQuotes = false;
      } else {
        current += c;
      }
    } else if (c == QLatin1Char('"')) {
      // A quote may also open in the middle of an argument, since current is not cleared: --dir="a
      // b" becomes the single argument --dir=a b.
      inQuotes = started = true;
    } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
      if (started) arguments.append(current);
      current.clear();
      started = false;
    } else {
      current += c;
      started = true;
    }
  }
  // The last argument has no blank after it to end it. An unclosed quote also ends here, with the
  // text collected so far.
  if (started) arguments.append(current);
  return arguments;
}

// A value of the desktop file format: the escapes \s \n \t \r \\ undone.
QString Unescape(const QString& value) {
  QString text;
  for (qsizetype i = 0; i < value.size(); ++i) {
    // Ordinary characters and a lone backslash at the very end are copied as they stand.
    if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
      text += value[i];
      continue;
    }
    const QChar next = value[++i];
    if (next == QLatin1Char('s')) {
      text += QLatin1Char(' ');
    } else if (next == QLatin1Char('n')) {
      text += QLatin1Char('\n');
    } else if (next == QLatin1Char('t')) {
      text += QLatin1Char('\t');
    } else if (next == QLatin1Char('r')) {
      text += QLatin1Char('\r');
    } else {
      // Covers the doubled backslash; any other escaped character loses its backslash and stays.
      text += next;
    }
  }
  return text;
}

// Lists usually end in a semicolon, so the empty part after it is skipped: a;b; gives a and b.
QStringList SplitList(const QString& value) {
  return value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// A full path must be an executable file itself; any other name is looked up through PATH.
bool IsProgramInstalled(const QString& program) {
  if (program.isEmpty()) return false;
  if (QDir::isAbsolutePath(program)) {
    const QFileInfo info(program);
    return info.isFile() && info.isExecutable();
  }
  return !QStandardPaths::findExecutable(program).isEmpty();
}

}  // namespace

std::optional<DesktopEntry> DesktopEntry::Read(const QString& path, const QString& id) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
  QTextStream in(&file);
  in.setEncoding(QStringConverter::Utf8);
  DesktopEntry entry;
  entry.id_ = id;
  entry.file_ = path;
  bool inMainGroup = false, application = false, hidden = false;
  QString exec;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    if (line.startsWith(QLatin1Char('['))) {
      // Every other group header switches reading off again, so the Exec or Name of a desktop
      // action cannot overwrite the main entry's.
      inMainGroup = line == QStringLiteral("[Desktop Entry]");
      continue;
    }
    if (!inMainGroup) continue;
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0) continue;
    // Only the first equals sign divides the line: Exec=env A=1 app keeps env A=1 app as its
    // value. Translated keys such as Name[ja] match none of the names below and are passed over.
    const QString key = line.left(equals).trimmed();
    const QString value = line.mid(equals + 1).trimmed();
    if (key == QStringLiteral("Type")) {
      application = value == QStringLiteral("Application");
    } else if (key == QStringLiteral("Hidden")) {
      hidden = value == QStringLiteral("true");
    } else if (key == QStringLiteral("Exec")) {
      exec = Unescape(value);
    } else if (key == QStringLiteral("TryExec")) {
      entry.tryExec_ = Unescape(value);
    } else if (key == QStringLiteral("Name")) {
      entry.name_ = Unescape(value);
    } else if (key == QStringLiteral("Icon")) {
      entry.icon_ = Unescape(value);
    } else if (key == QStringLiteral("MimeType")) {
      entry.mimeTypes_ = SplitList(value);
    } else if (key == QStringLiteral("Categories")) {
      entry.categories_ = SplitList(value);
    }
  }
  // The file's escapes were undone first and the quoting comes second; the order matters. In the
  // file, "\\$x" becomes "\$x" through Unescape and then $x here.
  entry.exec_ = SplitExec(exec);
  if (!application || hidden || entry.exec_.isEmpty()) return std::nullopt;
  return entry;
}

std::optional<DesktopEntry> DesktopEntry::Find(const QString& id) {
  for (const QString& dir :
       QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
    const QString path = QDir(dir).filePath(id);
    // The first folder holding the file decides, even when Read rejects it, so a hidden entry
    // there masks a usable one in a later folder.
    if (QFileInfo(path).isFile()) return Read(path, id);
  }
  return std::nullopt;
}

QList<DesktopEntry> DesktopEntry::All() {
  QList<DesktopEntry> entries;
  QSet<QString> seen;
  for (const QString& dir :
       QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
    const QStringList names = QDir(dir).entryList({QStringLiteral("*.desktop")},
                                                  QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& name : names) {
      if (seen.contains(name)) continue;
      seen.insert(name);  // a hidden entry still hides the same id further down
      if (auto entry = Read(QDir(dir).filePath(name), name)) entries.append(*entry);
    }
  }
  return entries;
}

bool DesktopEntry::IsInstalled() const {
  return IsProgramInstalled(tryExec_.isEmpty() ? Program() : tryExec_);
}

// Field codes are replaced after exec_ was split, so a path with blanks stays one argument: app %f
// on /tmp/a b gives app and /tmp/a b.
QStringList DesktopEntry::CommandFor(const QString& path) const {
  QStringList command;
  const QString url = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
  for (const QString& argument : exec_) {
    if (argument == QStringLiteral("%f") || argument == QStringLiteral("%F")) {
      command.append(path);
    } else if (argument == QStringLiteral("%u") || argument == QStringLiteral("%U")) {
      command.append(url);
    } else if (argument == QStringLiteral("%i")) {
      // This code turns into two arguments, so it works only standing alone; inside a longer
      // argument it is dropped.
      if (!icon_.isEmpty()) command << QStringLiteral("--icon") << icon_;
    } else {
      // A field code inside an argument: %c and %k are replaced, %% is a percent sign, the
      // deprecated and unknown ones go.
      QString text;
      // Only the entry's own argument is scanned, never the inserted text, so a percent sign in a
      // path is not taken for a code. For example, --dir=%f on /tmp gives --dir=/tmp.
      for (qsizetype i = 0; i < argument.size(); ++i) {
        if (argument[i] != QLatin1Char('%') || i + 1 == argument.size()) {
          text += argument[i];
          continue;
        }
        const QChar code = argument[++i];
        if (code == QLatin1Char('%')) {
          text += code;
        } else if (code == QLatin1Char('c')) {
          text += name_;
        } else if (code == QLatin1Char('k')) {
          text += file_;
        } else if (code == QLatin1Char('f')) {
          text += path;
        } else if (code == QLatin1Char('u')) {
          text += url;
        }
      }
      // An argument that consisted only of dropped codes disappears, while one written as "" in
      // the entry is passed on empty.
      if (!text.isEmpty() || argument.isEmpty()) command.append(text);
    }
  }
  return command;
}

bool DesktopEntry::StartOn(const QString& path) const {
  QStringList command = CommandFor(path);
  // Read guarantees a nonempty exec_, but its arguments can still all expand to nothing, as a lone
  // %i without an icon does; takeFirst needs at least one element.
  if (command.isEmpty()) return false;
  const QString program = command.takeFirst();
  // A process of its own: Quillmo neither waits for it nor ends it.
  return QProcess::startDetached(program, command);
}

}  // namespace settings
