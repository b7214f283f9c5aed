// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the size map. Rectangles are snapped to whole device pixels (edges rounded, so two
// neighbours share their edge exactly and nothing is smeared by antialiasing) and filled with
// fillRect, the raster engine's fastest path; a name is laid out only for a rectangle tall and
// wide enough to show some of it, so the text work is bounded by the picture's area, not by
// the number of entries.
#include "ui/widgets/SizeMapPicture.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "ui/widgets/QtText.h"

namespace ui {

namespace {

// Okabe-Ito, black left out (it would leave no shade darker for the nesting and no frame).
constexpr std::array<QRgb, 7> kPalette = {
    qRgb(0xE6, 0x9F, 0x00),  // orange
    qRgb(0x56, 0xB4, 0xE9),  // sky blue
    qRgb(0x00, 0x9E, 0x73),  // bluish green
    qRgb(0xF0, 0xE4, 0x42),  // yellow
    qRgb(0x00, 0x72, 0xB2),  // blue
    qRgb(0xD5, 0x5E, 0x00),  // vermillion
    qRgb(0xCC, 0x79, 0xA7),  // reddish purple
};

QRect Snapped(const engine::SizeMapRect& r) {
  const int left = static_cast<int>(std::lround(r.x));
  const int top = static_cast<int>(std::lround(r.y));
  const int right = static_cast<int>(std::lround(r.x + r.width));
  const int bottom = static_cast<int>(std::lround(r.y + r.height));
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

bool Dark(const QColor& colour) {
  // Relative luminance by the sRGB weights, on the channels as they are: enough to choose
  // black or white text.
  return 0.2126 * colour.redF() + 0.7152 * colour.greenF() + 0.0722 * colour.blueF() < 0.5;
}

}  // namespace

QColor SizeMapColour(int branch, int depth) {
  // A top entry that holds all the branches: a grey that is none of theirs.
  const QColor base =
      branch < 0 ? QColor(0xB0, 0xB0, 0xB0)
                 : QColor::fromRgb(kPalette[static_cast<std::size_t>(branch) % kPalette.size()]);
  // A tenth darker for each level, no darker than half, so deep levels keep their hue.
  return base.darker(100 + 10 * std::min(depth, 10));
}

QImage PaintSizeMap(const SizeMapPictureInput& input) {
  QImage image(input.deviceSize, QImage::Format_RGB32);
  image.fill(input.background);
  if (input.rects == nullptr || input.tree == nullptr || image.isNull()) {
    image.setDevicePixelRatio(input.ratio);
    return image;
  }
  const std::vector<engine::SizeMapRect>& rects = *input.rects;
  const engine::SizeMapTree& tree = *input.tree;

  // Which entries have something drawn inside them: their names go in their own files' area,
  // or nowhere, rather than under their subfolders.
  std::vector<char> filled(tree.EntryCount(), 0);
  for (const engine::SizeMapRect& r : rects) {
    if (r.ownFiles) {
      filled[static_cast<std::size_t>(r.entry)] = 1;
    } else if (const int parent = tree.Parent(r.entry); parent >= 0) {
      filled[static_cast<std::size_t>(parent)] = 1;
    }
  }

  QPainter painter(&image);
  QFont font = input.font;
  const QFontInfo info(input.font);
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(info.pixelSize() * input.ratio))));
  painter.setFont(font);
  const QFontMetrics metrics(font);
  const int pad = std::max(1, static_cast<int>(std::lround(2 * input.ratio)));
  const int lineHeight = metrics.height();
  const int leastWidth = metrics.averageCharWidth() * 3 + 2 * pad;
  const int frameFrom = static_cast<int>(std::lround(4 * input.ratio));

  for (const engine::SizeMapRect& r : rects) {
    const QRect box = Snapped(r);
    if (box.width() <= 0 || box.height() <= 0) continue;
    QColor colour = SizeMapColour(r.branch, r.depth);
    if (r.ownFiles) {
      colour = colour.lighter(125);
      painter.fillRect(box, colour);
    } else {
      painter.fillRect(box, colour);
      if (box.width() >= frameFrom && box.height() >= frameFrom) {
        const QColor frame = colour.darker(150);
        painter.fillRect(box.left(), box.top(), box.width(), 1, frame);
        painter.fillRect(box.left(), box.bottom(), box.width(), 1, frame);
        painter.fillRect(box.left(), box.top(), 1, box.height(), frame);
        painter.fillRect(box.right(), box.top(), 1, box.height(), frame);
      }
    }
    if (!r.ownFiles && filled[static_cast<std::size_t>(r.entry)]) continue;
    if (box.height() < lineHeight + pad || box.width() < leastWidth || !input.name) continue;
    const QString name = ToQtShown(std::string(input.name(r.entry)));
    const QString shown = metrics.elidedText(name, Qt::ElideRight, box.width() - 2 * pad);
    if (shown.isEmpty() || shown == QStringLiteral("…")) continue;
    painter.setPen(Dark(colour) ? Qt::white : Qt::black);
    painter.drawText(box.adjusted(pad, pad / 2, -pad, 0), Qt::AlignLeft | Qt::AlignTop, shown);
  }
  painter.end();
  image.setDevicePixelRatio(input.ratio);
  return image;
}

}  // namespace ui
