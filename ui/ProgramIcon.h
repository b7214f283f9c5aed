// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Quillmo's icon, drawn in code so the program ships no image files: a manila folder with a
// quill laid across it. The about dialog shows it; it also suits the windows' title bars
// (QApplication::setWindowIcon). The installed icon files are made from the same drawing at
// build time (tools/make_icons.cpp), so the menu's icon and the window's never differ.
#include <QIcon>
#include <QPixmap>

class QPainter;

namespace ui {

// Draws the icon into the square (0, 0, side, side) of painter's device.
void DrawProgramIcon(QPainter& painter, int side);

// The icon at side x side device-independent pixels, drawn at ratio device pixels to each
// (the screen's, to be sharp on a high-density screen).
QPixmap ProgramIconPixmap(int side, qreal ratio = 1.0);

// The icon in the usual sizes (16, 24, 32, 48, 64).
QIcon ProgramIcon();

}  // namespace ui
