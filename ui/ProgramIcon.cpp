// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ProgramIcon.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace ui {

void DrawProgramIcon(QPainter& painter, int side) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // Drawn on a 32 x 32 grid and scaled, so every size shows the same picture.
  painter.scale(side / 32.0, side / 32.0);

  const QColor outline(110, 76, 18);

  // The folder's back with its tab.
  QPainterPath back;
  back.moveTo(2, 8);
  back.lineTo(2, 6);
  back.quadTo(2, 5, 3, 5);
  back.lineTo(11, 5);
  back.lineTo(13.5, 8);
  back.lineTo(28, 8);
  back.quadTo(29, 8, 29, 9);
  back.lineTo(29, 27);
  back.lineTo(2, 27);
  back.closeSubpath();
  painter.setPen(QPen(outline, 1));
  painter.setBrush(QColor(214, 160, 52));
  painter.drawPath(back);

  // The front flap, a shade lighter.
  QPainterPath front;
  front.moveTo(2, 27);
  front.lineTo(4, 12);
  front.lineTo(31, 12);
  front.lineTo(29, 27);
  front.closeSubpath();
  painter.setBrush(QColor(246, 200, 92));
  painter.drawPath(front);

  // The quill across the folder: a cream vane around a dark shaft, the nib at the lower left.
  QPainterPath vane;
  vane.moveTo(9, 24);
  vane.cubicTo(11, 15, 20, 6, 30, 2);
  vane.cubicTo(27, 10, 20, 19, 9, 24);
  painter.setPen(QPen(QColor(120, 120, 130), 0.8));
  painter.setBrush(QColor(252, 250, 240));
  painter.drawPath(vane);
  painter.setPen(QPen(QColor(60, 60, 70), 1.2, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(6, 28), QPointF(28, 4));
  painter.setPen(QPen(QColor(30, 30, 40), 1.6, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(5, 29), QPointF(7.5, 26.3));
  painter.restore();
}

QPixmap ProgramIconPixmap(int side, qreal ratio) {
  QPixmap pixmap(QSize(side, side) * ratio);
  pixmap.setDevicePixelRatio(ratio);  // the painter draws in device-independent pixels
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  DrawProgramIcon(painter, side);
  return pixmap;
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int side : {16, 24, 32, 48, 64}) icon.addPixmap(ProgramIconPixmap(side));
  return icon;
}

}  // namespace ui
