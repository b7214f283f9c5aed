// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps the main window's repaints in step with a running add operation. An add yields to
// pending events at every 15th folder, and each yield used to repaint whatever had changed:
// the list (laid out again for its new rows), the count, the path, the scroll bar, hundreds
// of times a second, and in a large window that was nearly all of the add's time.
//
// While one of these lives, the window paints at most once a frame (about 30 times a second):
// the repaint requests of the window in between are held back, and at each frame the list
// shows the entries appended since the last one (ListViewWidget::ShowAppended) and the window
// paints once what changed. The layout requests of the window and of the widgets named (the
// status bar: each new count or path text asks it to lay its panels out again, which measures
// the texts) are held back the same way and delivered once a frame. The yields themselves are
// untouched: every event still runs at once, so the stop button answers at the next yield as
// before. When it goes, what is held back is shown and painted at once.
//
// frmMain makes one for each add (frmMainAdding.cpp).
#include <QObject>
#include <QTimer>
#include <vector>

class QWidget;

namespace ui {

class ListViewWidget;

class AddingRepaints : public QObject {
 public:
  static constexpr int kFrameMilliseconds = 33;

  // laidOutOnFrames: widgets besides the window whose layout requests wait for the frames.
  AddingRepaints(QWidget& window, ui::ListViewWidget& list, std::vector<QWidget*> laidOutOnFrames);
  ~AddingRepaints() override;
  AddingRepaints(const AddingRepaints&) = delete;
  AddingRepaints& operator=(const AddingRepaints&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Frame();
  void Paint();
  void LayOut();

  QWidget& window_;
  ui::ListViewWidget& list_;
  std::vector<QWidget*> laidOut_;  // the window first
  std::vector<bool> layoutHeld_;
  bool layingOut_ = false;
  QTimer timer_;
  bool held_ = false;      // a repaint request of the window is waiting for the next frame
  bool painting_ = false;  // the frame's own request, let through
};

}  // namespace ui
