// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/EtchedFrame.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

namespace ui {

namespace {
constexpr int kEdge = 2;  // the shadow line and the light line inside it
}  // namespace

EtchedFrame::EtchedFrame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
  FitContentsMarginsToDrawing();
}

void EtchedFrame::FitContentsMarginsToDrawing() {
  const int top = title().isEmpty() ? kEdge : QFontMetrics(font()).height();
  setContentsMargins(kEdge, top, kEdge, kEdge);
}

void EtchedFrame::changeEvent(QEvent* event) {
  QGroupBox::changeEvent(event);  // sets the style's margins again on a font or style change
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    FitContentsMarginsToDrawing();
  }
}

void EtchedFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics(font());
  const QString caption = title();
  const int top = caption.isEmpty() ? 0 : metrics.height() / 2;
  const QRect edge(0, top, width() - 1, height() - top - 1);

  // Etched: a shadow line with a light line one pixel below and to the right of it.
  painter.setPen(palette().color(QPalette::Light));
  painter.drawRect(edge.translated(1, 1).adjusted(0, 0, -1, -1));
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawRect(edge.adjusted(0, 0, -1, -1));

  if (!caption.isEmpty()) {
    constexpr int kCaptionLeft = 6;
    const QRect area(kCaptionLeft, 0, metrics.horizontalAdvance(caption) + 4, metrics.height());
    painter.fillRect(area, palette().color(QPalette::Window));
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(area, Qt::AlignCenter | Qt::TextShowMnemonic, caption);
  }
}

}  // namespace ui
