// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/ButtonPictures.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPen>
#include <QString>

namespace ui {

namespace {

const QColor kDarkGrey(64, 64, 64);
const QColor kRedBrown(150, 45, 20);

// A transparent (or filled) pixmap of size in device-independent pixels, drawn at the
// screen's pixel ratio.
QPixmap Blank(QSize size, const QColor& fill) {
  const qreal ratio = qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
  QPixmap pixmap(size * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(fill);
  return pixmap;
}

QFont PictureFont(int pixelSize) {
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(pixelSize);
  font.setBold(true);
  return font;
}

// Words centred in area, with a one-pixel dark shadow so bright colours stay readable on the
// buttons' saturated backgrounds.
void DrawWords(QPainter& painter, const QRectF& area, const QString& words, const QColor& color,
               int pixelSize) {
  painter.setFont(PictureFont(pixelSize));
  painter.setPen(QColor(0, 0, 0, 160));
  painter.drawText(area.translated(1, 1), Qt::AlignCenter, words);
  painter.setPen(color);
  painter.drawText(area, Qt::AlignCenter, words);
}

// The words on a transparent picture, for the action buttons whose own colour shows around them.
QPixmap WordsPicture(QSize size, const QString& words, const QColor& color) {
  QPixmap pixmap = Blank(size, Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::TextAntialiasing);
  DrawWords(painter, QRectF(QPointF(0, 0), QSizeF(size)), words, color,
            qBound(9, size.height() - 5, 16));
  return pixmap;
}

}  // namespace

QPixmap AddFolderPicture(QSize size) {
  QPixmap pixmap = Blank(size, kDarkGrey);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // Two lines: the words would be cramped side by side on a button this narrow.
  const qreal half = size.height() / 2.0;
  const int pixelSize = qBound(9, static_cast<int>(half) - 2, 15);
  const QColor green(40, 220, 40);
  DrawWords(painter, QRectF(0, 1, size.width(), half), QStringLiteral("フォルダ"), green,
            pixelSize);
  DrawWords(painter, QRectF(0, half - 1, size.width(), half), QStringLiteral("追加"), green,
            pixelSize);
  return pixmap;
}

QPixmap StopPicture(QSize size) {
  QPixmap pixmap = Blank(size, kDarkGrey);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::TextAntialiasing);
  DrawWords(painter, QRectF(QPointF(0, 0), QSizeF(size)), QStringLiteral("Stop"),
            QColor(60, 130, 255), qBound(9, size.height() / 2, 18));
  return pixmap;
}

QPixmap SelectAllPicture(QSize size) {
  return WordsPicture(size, QStringLiteral("すべて選択"), QColor(255, 0, 255));
}

QPixmap RemovePicture(QSize size) {
  return WordsPicture(size, QStringLiteral("Clear"), QColor(0, 255, 255));
}

QPixmap AllClearPicture(QSize size) {
  return WordsPicture(size, QStringLiteral("AllClear"), QColor(255, 40, 40));
}

QPixmap DeletePicture(QSize size) {
  QPixmap pixmap = Blank(size, kRedBrown);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const int pixelSize = qBound(9, size.height() - 5, 16);
  // "削除" left of the middle, the cross right of it, the pair centred together.
  painter.setFont(PictureFont(pixelSize));
  const QString words = QStringLiteral("削除");
  const qreal wordsWidth = painter.fontMetrics().horizontalAdvance(words);
  const qreal cross = pixelSize * 0.7;
  const qreal gap = pixelSize * 0.4;
  const qreal left = (size.width() - (wordsWidth + gap + cross)) / 2.0;
  DrawWords(painter, QRectF(left, 0, wordsWidth, size.height()), words, QColor(255, 255, 0),
            pixelSize);
  const qreal crossLeft = left + wordsWidth + gap;
  const qreal crossTop = (size.height() - cross) / 2.0;
  QPen pen(QColor(40, 80, 255), qMax(2.0, pixelSize / 6.0));
  pen.setCapStyle(Qt::RoundCap);
  painter.setPen(pen);
  painter.drawLine(QPointF(crossLeft, crossTop), QPointF(crossLeft + cross, crossTop + cross));
  painter.drawLine(QPointF(crossLeft + cross, crossTop), QPointF(crossLeft, crossTop + cross));
  return pixmap;
}

}  // namespace ui
