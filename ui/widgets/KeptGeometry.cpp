// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/KeptGeometry.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <algorithm>

namespace ui {

// Restores a window's size, cut to the screen's available area, and its place only if enough of
// the frame would be visible.
void RestoreKeptGeometry(QWidget& window, const std::array<int, 4>& rect) {
  const auto [x, y, width, height] = rect;
  const QRect frame(x, y, width, height);
  const QScreen* screen = nullptr;
  for (const QScreen* candidate : QGuiApplication::screens()) {
    const QRect shared = candidate->availableGeometry().intersected(frame);
    // At x = 1850 on a 1920-wide screen only 70 pixels are shared, so that screen doesn't count.
    // When several qualify, the last one wins.
    if (shared.width() >= 100 && shared.height() >= 50) screen = candidate;
  }
  const QScreen* sizing = screen != nullptr ? screen : QGuiApplication::primaryScreen();
  if (sizing != nullptr) {
    const QSize room = sizing->availableGeometry().size();
    window.resize(std::min(width, room.width()), std::min(height, room.height()));
  }
  if (screen != nullptr) window.move(x, y);
}

}  // namespace ui
