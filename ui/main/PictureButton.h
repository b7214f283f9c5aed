// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A push button that shows a picture on its background colour and no caption, with the
// raised and pressed bevel of a classic button, a dark rim when it is the window's default
// button and a dotted focus rectangle. The main window's add, stop and action buttons are
// of this kind; their pictures come from ButtonPictures.
#include <QColor>
#include <QPixmap>
#include <QPushButton>

namespace ui {

class PictureButton : public QPushButton {
  Q_OBJECT

 public:
  explicit PictureButton(QWidget* parent = nullptr);

  void SetPicture(const QPixmap& picture);
  const QPixmap& Picture() const { return picture_; }
  void SetBackColor(const QColor& color);
  const QColor& BackColor() const { return backColor_; }

  // The area inside the bevel, where the picture is centred.
  QSize PictureArea() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap picture_;
  QColor backColor_;
};

}  // namespace ui
