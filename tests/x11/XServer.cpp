// SPDX-License-Identifier: GPL-3.0-or-later
#include "XServer.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

namespace xtest {
namespace {

// A child widget is answered for by its top-level window. winId() creates the native window when
// there is none yet.
QString Id(const QWidget* window) { return QString::number(window->window()->winId()); }

// The first "name: number" in the text, so "Width: 640" gives 640; the sign is kept because a
// window can lie partly left of or above the screen. The name goes into the pattern unescaped, so
// it must hold no regular expression characters. Without a match the test fails but goes on, with
// 0.
int Field(const QString& text, const char* name) {
  const QRegularExpression pattern(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(name)));
  const QRegularExpressionMatch match = pattern.match(text);
  EXPECT_TRUE(match.hasMatch()) << "no " << name << " in: " << text.toStdString();
  return match.captured(1).toInt();
}

}  // namespace

QString Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  // A tool that cannot be started also ends here, since waitForFinished then returns false. The
  // wait blocks this program's event loop for up to 10 seconds.
  if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString()
                  << " failed: " << process.readAllStandardError().toStdString();
    return QString();
  }
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QRect ServerGeometry(const QWidget* window) {
  const QString info = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), Id(window)});
  // All four numbers come from one run of the tool, so position and size belong to the same
  // moment.
  return QRect(Field(info, "Absolute upper-left X"), Field(info, "Absolute upper-left Y"),
               Field(info, "Width"), Field(info, "Height"));
}

QStringList AtomProperty(const QWidget* window, const char* property) {
  const QString line =
      Run(QStringLiteral("xprop"), {QStringLiteral("-id"), Id(window), QLatin1String(property)});
  // A set property prints as "NAME(TYPE) = a, b"; one that is not set prints without "=", which
  // gives the empty list.
  const int equals = line.indexOf(QLatin1Char('='));
  if (equals < 0) return {};
  QStringList atoms = line.mid(equals + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
  for (QString& atom : atoms) atom = atom.trimmed();
  return atoms;
}

QList<int> FrameExtents(const QWidget* window) {
  QList<int> extents;
  for (const QString& value : AtomProperty(window, "_NET_FRAME_EXTENTS")) {
    bool ok = false;
    const int number = value.toInt(&ok);
    if (ok) extents << number;
  }
  // Anything but four numbers counts as no frame, so callers can poll on isEmpty() and index 0 to
  // 3 once it is false.
  return extents.size() == 4 ? extents : QList<int>();
}

bool WaitUntilActive(const QWidget* window) {
  const WId id = window->window()->winId();
  return QTest::qWaitFor(
      [id] {
        const QString line = Run(QStringLiteral("xprop"),
                                 {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
        // The id follows the last "#" in hexadecimal, such as "# 0x1a00007"; base 16 accepts the
        // "0x". Without a "#" the whole line is parsed, which fails, and the polling goes on.
        const int hash = line.lastIndexOf(QLatin1Char('#'));
        bool ok = false;
        const qulonglong active = line.mid(hash + 1).trimmed().toULongLong(&ok, 16);
        return ok && active == id;
      },
      15000);
}

void PressKeys(const QString& keys) {
  Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

namespace {

// A widget point in the screen's pixels, from where the server has the widget's window (Qt's
// own idea of the window's position can lag behind a window manager's placing).
QPoint ScreenPixel(const QWidget* widget, QPoint point) {
  const QWidget* window = widget->window();
  const QWindow* handle = window->windowHandle();
  const qreal ratio = handle != nullptr ? handle->devicePixelRatio() : 1.0;
  // Qt's coordinates are scaled before the server's origin, already in pixels, is added: at ratio
  // 2, point (10, 20) in a window at (100, 50) becomes (120, 90).
  const QPoint inWindow = widget->mapTo(window, point);
  return ServerGeometry(window).topLeft() +
         QPoint(qRound(inWindow.x() * ratio), qRound(inWindow.y() * ratio));
}

}  // namespace

void ClickAt(const QWidget* widget, QPoint point) {
  const QPoint pixel = ScreenPixel(widget, point);
  Run(QStringLiteral("xdotool"),
      {QStringLiteral("mousemove"), QString::number(pixel.x()), QString::number(pixel.y()),
       QStringLiteral("click"), QStringLiteral("1")});
}

// Returns without waiting for the new size, so callers poll for it. The size equals Qt's own only
// at a pixel ratio of 1.
void RequestSize(const QWidget* window, QSize size) {
  Run(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), Id(window),
                                  QString::number(size.width()), QString::number(size.height())});
}

}  // namespace xtest
