// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/PictureButton.h"

#include <qdrawutil.h>
#include <QPainter>
#include <QPalette>
#include <QPen>

namespace ui {

namespace {
constexpr int kBevel = 2;       // the classic two-pixel raised edge
constexpr int kDefaultRim = 1;  // the default button's dark outer rim
}  // namespace

PictureButton::PictureButton(QWidget* parent)
    : QPushButton(parent), backColor_(palette().button().color()) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureButton::SetPicture(const QPixmap& picture) {
  picture_ = picture;
  update();
}

void PictureButton::SetBackColor(const QColor& color) {
  backColor_ = color;
  update();
}

QSize PictureButton::PictureArea() const {
  const int inset = 2 * (kBevel + kDefaultRim);
  return QSize(qMax(0, width() - inset), qMax(0, height() - inset));
}

void PictureButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QRect face = rect();
  const bool down = isDown() || isChecked();

  // Light and shadow of the bevel stay the system's, as on a classic button; only the face
  // takes the button's own colour.
  QPalette bevel = palette();
  bevel.setColor(QPalette::Button, backColor_);
  if (isDefault()) {
    painter.setPen(palette().color(QPalette::Shadow));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(face.adjusted(0, 0, -1, -1));
  }
  face.adjust(kDefaultRim, kDefaultRim, -kDefaultRim, -kDefaultRim);
  const QBrush fill(backColor_);
  if (down) {
    // Pressed: flat, with a dark edge, as classic buttons draw it.
    painter.setPen(bevel.color(QPalette::Dark));
    painter.setBrush(fill);
    painter.drawRect(face.adjusted(0, 0, -1, -1));
  } else {
    qDrawWinButton(&painter, face, bevel, false, &fill);
  }

  if (!picture_.isNull()) {
    const QSizeF size = picture_.deviceIndependentSize();
    QPointF topLeft(face.left() + (face.width() - size.width()) / 2.0,
                    face.top() + (face.height() - size.height()) / 2.0);
    if (down) topLeft += QPointF(1, 1);
    painter.drawPixmap(topLeft.toPoint(), picture_);
  }

  if (hasFocus()) {
    // Dotted, in whatever contrasts with the face.
    QPen pen(backColor_.lightness() < 128 ? Qt::white : Qt::black);
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(face.adjusted(kBevel + 1, kBevel + 1, -kBevel - 2, -kBevel - 2));
  }
}

}  // namespace ui
