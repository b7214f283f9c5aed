// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the X server and its window manager say about our windows, read with the X tools a
// user would use (xwininfo, xprop), and input sent through the server (xdotool), so a test
// measures what is on screen rather than only Qt's idea of it. The test programs run on a
// server of their own (run-on-x.sh).
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace xtest {

// The standard output of a tool, or an empty text (with a test failure) when it fails.
QString Run(const QString& program, const QStringList& arguments);

// The client rectangle of a top-level window as the server has it (xwininfo), in screen
// pixels: its position on the screen and its size, without the window manager's frame.
QRect ServerGeometry(const QWidget* window);

// The atoms of an atom-list property of the window (xprop), e.g. _NET_WM_ALLOWED_ACTIONS.
QStringList AtomProperty(const QWidget* window, const char* property);

// _NET_FRAME_EXTENTS: left, right, top, bottom; empty while the window manager has set none.
QList<int> FrameExtents(const QWidget* window);

// Waits until the window manager has made the window the active one (_NET_ACTIVE_WINDOW), so
// keys go to it; false after 15 seconds.
bool WaitUntilActive(const QWidget* window);

// Keys pressed and released through the server, to the window that has the input focus
// (xdotool key syntax: "Tab", "shift+Tab", "alt+F4").
void PressKeys(const QString& keys);

// A left click through the server at a point of a widget (in the widget's own coordinates).
void ClickAt(const QWidget* widget, QPoint point);
inline void ClickOn(const QWidget* widget) { ClickAt(widget, widget->rect().center()); }

// Asks the window manager to resize the window's client area to size (screen pixels).
void RequestSize(const QWidget* window, QSize size);

}  // namespace xtest
