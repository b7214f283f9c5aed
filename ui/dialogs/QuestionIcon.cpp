// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/QuestionIcon.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace ui {
namespace {

constexpr int kSide = 32;

// Drawn at the screen's pixel ratio, so it stays sharp on a high-density screen.
QPixmap DrawnQuestionIcon() {
  const qreal ratio = qApp->devicePixelRatio();
  QPixmap pixmap(QSize(kSide, kSide) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);

  // A white balloon with a tail at its lower left.
  QPainterPath balloon;
  balloon.addEllipse(QRectF(2.5, 1.5, 27, 23));
  QPainterPath tail;
  tail.moveTo(7, 19);
  tail.lineTo(4, 30.5);
  tail.lineTo(14, 23);
  tail.closeSubpath();
  balloon = balloon.united(tail);
  painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
  painter.setBrush(Qt::white);
  painter.drawPath(balloon);

  QFont font(QStringLiteral("Sans Serif"));
  font.setPixelSize(19);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(QColor(0x10, 0x40, 0xc8));
  painter.drawText(QRectF(2.5, 1.5, 27, 23), Qt::AlignCenter, QStringLiteral("?"));
  return pixmap;
}

}  // namespace

QPixmap QuestionIconPixmap() {
  // The style's picture where it has one for the screen's pixels; otherwise the drawn one,
  // which is sharp at any scale (an enlarged small picture would be blurred).
  const qreal ratio = qApp->devicePixelRatio();
  const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion);
  QPixmap pixmap = icon.isNull() ? QPixmap() : icon.pixmap(QSize(kSide, kSide), ratio);
  if (pixmap.isNull() || pixmap.devicePixelRatio() < ratio) return DrawnQuestionIcon();
  if (pixmap.size() != QSize(kSide, kSide) && pixmap.devicePixelRatio() == 1.0) {
    pixmap = pixmap.scaled(kSide, kSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  return pixmap;
}

}  // namespace ui
