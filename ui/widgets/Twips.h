// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The unit the forms are designed in: places and sizes are given in twips and converted here,
// once, to logical pixels (15 twips a pixel at 96 dpi); Qt scales those for high-dpi screens.
#include <QRect>

namespace ui {

inline constexpr int kTwipsPerPixel = 15;

constexpr int TwipsToPixels(int twips) { return twips / kTwipsPerPixel; }
constexpr int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

// A control's designed rectangle, in logical pixels.
inline QRect TwipsRect(int left, int top, int width, int height) {
  return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
               TwipsToPixels(height));
}

}  // namespace ui
