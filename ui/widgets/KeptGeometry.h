// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A top-level window put back where the user left it in an earlier run (a frame's place and
// size as settings::WindowState keeps them), on the screens there are now. Used by the main
// window and the size map window.
#include <QWidget>
#include <array>

namespace ui {

// A place off every screen (one unplugged since) is not taken; a size larger than the screen
// is cut to it.
void RestoreKeptGeometry(QWidget& window, const std::array<int, 4>& rect);

}  // namespace ui
