// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's client area as the design places controls in it: everything below the menu
// bar, the status bar included. Qt's central widget ends where the status bar begins, so a
// control the design places over the status bar (the progress bar, over panel 2) would be cut
// off there. A child of the window that follows that area and lies above the status bar holds
// such a control instead, in the same coordinates as the central widget's.
//
// It paints nothing and takes no input outside the controls it holds: its mask is the shown
// children's rectangles, and with none shown, input passes through it altogether.
//
// It follows the window through event filters on the window and its central widget; the
// window removes them (StopFollowing) before its QMainWindow part is destroyed.
#include <QWidget>

class QMainWindow;

namespace ui {

class ClientArea : public QWidget {
 public:
  explicit ClientArea(QMainWindow& window);

  // Stops following the window. The window calls it first thing in its destructor: the
  // window's QWidget part still sends events (hiding, removing children) after its
  // QMainWindow part is gone, and following then would ask a half-destroyed window.
  void StopFollowing();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void childEvent(QChildEvent* event) override;

 private:
  void Follow();
  void Reshape();

  QMainWindow& window_;
};

}  // namespace ui
