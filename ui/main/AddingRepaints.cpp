// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/AddingRepaints.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "ui/widgets/ListViewWidget.h"

namespace ui {

AddingRepaints::AddingRepaints(QWidget& window, ui::ListViewWidget& list,
                               std::vector<QWidget*> laidOutOnFrames)
    : window_(window), list_(list) {
  list_.SetAppendsDeferred(true);
  laidOut_.push_back(&window_);
  laidOut_.insert(laidOut_.end(), laidOutOnFrames.begin(), laidOutOnFrames.end());
  layoutHeld_.assign(laidOut_.size(), false);
  // On the application: a widget's layout sees its requests before the widget's own filters.
  QCoreApplication::instance()->installEventFilter(this);
  timer_.setInterval(kFrameMilliseconds);
  connect(&timer_, &QTimer::timeout, this, [this] { Frame(); });
  timer_.start();
}

AddingRepaints::~AddingRepaints() {
  timer_.stop();
  QCoreApplication::instance()->removeEventFilter(this);
  LayOut();
  list_.SetAppendsDeferred(false);
  // The window's own request is still pending when one was held back; it never comes again
  // by itself (the window asks once until it has painted), so the paint is asked for here.
  if (held_) Paint();
}

// Qt asks a window to paint what changed with one request event, sent once until it has
// painted: held back here, nothing of the window paints until the next frame sends it.
bool AddingRepaints::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ && event->type() == QEvent::UpdateRequest && !painting_) {
    held_ = true;
    return true;
  }
  if (event->type() == QEvent::LayoutRequest && !layingOut_) {
    for (std::size_t i = 0; i < laidOut_.size(); ++i) {
      if (watched == laidOut_[i]) {
        layoutHeld_[i] = true;
        return true;
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

// A widget asks to be laid out with a posted request, again whenever one was delivered.
void AddingRepaints::LayOut() {
  layingOut_ = true;
  for (std::size_t i = 0; i < laidOut_.size(); ++i) {
    if (!layoutHeld_[i]) continue;
    layoutHeld_[i] = false;
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(laidOut_[i], &request);
  }
  layingOut_ = false;
}

void AddingRepaints::Frame() {
  LayOut();
  const bool shown = list_.ShowAppended();
  if (held_ || shown) Paint();
}

void AddingRepaints::Paint() {
  held_ = false;
  painting_ = true;
  QEvent request(QEvent::UpdateRequest);
  QCoreApplication::sendEvent(&window_, &request);
  painting_ = false;
}

}  // namespace ui
