// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Placing controls of the delete and attribute dialogs at their designed places, given in
// twips (see ui/widgets/Twips.h).
#include <QRect>
#include <QSize>
#include <QWidget>
#include <algorithm>

#include "ui/widgets/Twips.h"

namespace ui {

// A fixed dialog frame with a title and nothing else in the title bar: no close box.
inline constexpr Qt::WindowFlags kFixedDialogWithoutCloseBox =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

using ui::TwipsRect;

// Puts the widget at its designed rectangle, grown where the stand-in fonts or the style's
// indicators need more room than the design gave: wider to the right, taller around the
// designed middle, so its text is never clipped and neighbours keep their places.
inline void PlaceFitting(QWidget* widget, const QRect& design) {
  const QSize hint = widget->sizeHint();
  QRect place = design;
  place.setWidth(std::max(design.width(), hint.width()));
  if (hint.height() > design.height()) {
    place.setTop(design.center().y() - hint.height() / 2);
    place.setHeight(hint.height());
  }
  widget->setGeometry(place);
}

// As PlaceFitting, for a control inside a frame: then moved, and if need be shortened, into
// the frame's contents rectangle, so it never sits on the frame's edge or over its caption.
inline void PlaceInFrame(QWidget* widget, const QRect& design) {
  PlaceFitting(widget, design);
  const QWidget* frame = widget->parentWidget();
  if (frame == nullptr) return;
  const QRect area = frame->contentsRect();
  QRect place = widget->geometry();
  if (place.bottom() > area.bottom()) place.moveBottom(area.bottom());
  if (place.top() < area.top()) place.setTop(area.top());
  if (place.bottom() > area.bottom()) place.setBottom(area.bottom());
  if (place.right() > area.right()) place.setRight(area.right());
  widget->setGeometry(place);
}

}  // namespace ui
