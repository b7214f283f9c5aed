// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A frame drawn as a classic etched rectangle, with its caption (if any) cut into the top
// edge at the left. The caption takes half its height above the edge. The frame's contents
// rectangle (QWidget::contentsRect) is where controls inside it belong: inside the edge and
// below the caption. The main window's Frame1 (the add modes) and Frame2 (the band behind the
// action buttons) and the attribute dialog's two frames are of this kind.
#include <QGroupBox>

class QEvent;

namespace ui {

class EtchedFrame : public QGroupBox {
  Q_OBJECT

 public:
  explicit EtchedFrame(const QString& caption, QWidget* parent = nullptr);
  explicit EtchedFrame(QWidget* parent = nullptr) : EtchedFrame(QString(), parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The group box's own margins are its style's, for a caption drawn above the frame.
  void FitContentsMarginsToDrawing();
};

}  // namespace ui
