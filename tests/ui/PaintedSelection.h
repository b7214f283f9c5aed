// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the folder list shows as selected, read from its painted pixels: a row counts as
// selected when most of the line through the middle of its leftmost cell in sight (text,
// focus frame and all) has the highlight colour. Only rows in sight are painted; the others are
// left out.
#include <QCoreApplication>
#include <QImage>
#include <QPalette>
#include <QScrollBar>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ui/widgets/ListViewWidget.h"

namespace testsupport {

// Positions (1-based) of the rows in sight, and of those among them painted as selected.
struct PaintedRows {
  std::vector<int> inSight;
  std::vector<int> selected;
};

// The focus frame tints the current cell's highlight a little.
inline bool Near(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12 &&
         std::abs(a.blue() - b.blue()) <= 12;
}

inline PaintedRows PaintedSelection(ui::ListViewWidget& list) {
  QCoreApplication::processEvents();  // the view's pending layout, as the user would see it
  const QImage image = list.viewport()->grab().toImage();
  const QColor active = list.palette().color(QPalette::Active, QPalette::Highlight);
  const QColor inactive = list.palette().color(QPalette::Inactive, QPalette::Highlight);
  PaintedRows rows;
  const int column = std::max(list.columnAt(0), 0);
  for (int row = 0; row < list.model()->rowCount(); ++row) {
    const QRect cell = list.visualRect(list.model()->index(row, column)).intersected(image.rect());
    if (cell.height() < list.rowHeight(row) || cell.width() < 8) continue;
    rows.inSight.push_back(row + 1);
    int highlighted = 0;
    for (int x = cell.left(); x <= cell.right(); ++x) {
      const QColor seen = image.pixelColor(x, cell.center().y());
      highlighted += Near(seen, active) || Near(seen, inactive);
    }
    if (2 * highlighted > cell.width()) rows.selected.push_back(row + 1);
  }
  return rows;
}

}  // namespace testsupport
