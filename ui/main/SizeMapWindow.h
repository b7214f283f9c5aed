// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ツール → サイズマップ: a window beside the main window (not modal) with a map of where the
// listed folders' space is: a squarified treemap of the list (engine/SizeMapLayout.h), drawn by
// PaintSizeMap (ui/widgets/SizeMapPicture.h). The main window makes it on first use and keeps
// it; closing it hides it.
//
// It follows the list's item store as a further observer (engine::ListView::AddObserver):
// every change of the entries (an add, a removal, a deletion, a move to the trash, a size
// lowered) draws the map again, at most about four times a second however fast the list
// changes; a change of the selection only outlines the selected entries anew. A new picture is
// made in two steps: on this thread, the entries' keys, names and sizes are copied out of the
// store (in slices, so a million entries never hold the window up for long), then on a worker
// thread the nesting is found, the rectangles laid out and the picture drawn at the screen's
// device pixel ratio. Resizing lays out and draws again from the nesting already found. Until a
// new picture is ready the last one is shown (scaled, while resizing).
//
// What the user does on the map works on the list through the main window's own commands: a
// click selects the entry in the list and scrolls the list to it, Ctrl+click adds it to the
// selection or takes it out, a double click opens the folder as フォルダを開く does; the arrow
// keys move the selection to the next rectangle in their direction, Enter opens the folder,
// Delete moves the selection to the trash through the main window's confirmation. The pointer
// over an entry shows its name, size (as the list shows it) and path below the map and in a
// tool tip.
//
// Its place and size are kept in quillmo.ini ("sizemap_rect", settings/WindowState.h) by the
// main window's KeepWindowState, only when the user changed them.
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/list/ListView.h"

class QLabel;

namespace engine {
class SizeMapTree;
}

namespace ui {

class frmMain;

class SizeMapWindow : public QWidget, private engine::ListViewObserver {
  Q_OBJECT

 public:
  // A window of main's (it goes with it), hidden until ShowAndRaise, in the place the user left
  // it in an earlier run.
  explicit SizeMapWindow(frmMain& main);
  ~SizeMapWindow() override;

  // Shows the window (drawing the list as it is now) and brings it to the front.
  void ShowAndRaise();

  // Its frame's place and size when the user changed them since it was first placed; nothing
  // otherwise (nothing is then written for it).
  std::optional<std::array<int, 4>> ChangedGeometry() const;

  // The drawing area, and the line below it that tells what the pointer is over.
  QWidget* Map() const;
  QLabel* StatusLine() const { return status_; }

  // True when the picture shown is of the list as it is now and of the map's size.
  bool UpToDate() const;
  // The entry whose rectangle is at a point of Map() (its deepest), empty when none.
  std::string KeyAt(QPoint point) const;
  // The rectangle of the entry on Map(), in its coordinates; empty when it is not drawn.
  QRectF RectOf(const std::string& key) const;
  // The keys of the entries outlined as selected.
  std::vector<std::string> OutlinedKeys() const;
  // The picture shown (at the screen's device pixel ratio); null before the first.
  QImage ShownPicture() const;

 signals:
  // A new picture is shown.
  void PictureShown();

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  class Canvas;
  struct Snapshot;
  struct Picture;

  // engine::ListViewObserver
  void ItemsAboutToBeInserted(int, int) override {}
  void ItemsInserted() override { ContentChanged(); }
  void ItemsAboutToBeRemoved(int, int) override { ItemsGoing(); }
  void ItemsRemoved() override { ContentChanged(); }
  void AboutToReset() override { ItemsGoing(); }
  void Reset() override { ContentChanged(); }
  void AboutToReorder() override {}
  void Reordered(const std::vector<int>&) override {}
  void ItemChanged(int) override { ContentChanged(); }
  void SelectionChanged(int, int) override;
  void FocusRequested() override {}
  void StoreDestroyed() override;

  void ItemsGoing();
  void ContentChanged();
  void Schedule();
  void Refresh();
  void StartSnapshot();
  void ContinueSnapshot();
  void StartJob(std::shared_ptr<const Snapshot> snapshot,
                std::shared_ptr<const engine::SizeMapTree> tree);
  void TakePicture(std::shared_ptr<const Picture> picture);
  void StopWorker();
  void Relayout();
  QSize DeviceSize() const;

  // On the canvas: the mapping between its logical pixels and the picture's device pixels.
  QPointF ToPicture(QPointF point) const;
  QRectF FromPicture(const QRectF& rect) const;
  int RectIndexAt(QPointF point) const;
  int EntryRectIndex(const std::string& key) const;
  void SelectEntry(int entry, bool toggle);
  void ShowInList(int position);
  void MoveSelection(int dx, int dy);
  void Hover(int rectIndex);
  QString HoverText(int entry, bool lines) const;
  QString SummaryText() const;
  void UpdateOutlined() const;

  frmMain& main_;
  engine::ListView* store_;
  Canvas* canvas_ = nullptr;
  QLabel* status_ = nullptr;

  QTimer refresh_;
  std::int64_t lastRefreshMs_ = -1000000;
  bool contentDirty_ = true;
  bool again_ = false;          // asked for while a picture was being made
  std::uint64_t removals_ = 0;  // removals and resets of the store so far
  std::unique_ptr<Snapshot> building_;
  std::size_t buildAt_ = 0;

  std::shared_ptr<const Picture> shown_;
  bool itemsValid_ = false;  // shown_'s item pointers still name live items
  int hovered_ = -1;         // a rectangle of shown_
  mutable bool outlinedDirty_ = true;
  mutable std::vector<int> outlined_;  // rectangles of shown_ outlined as selected

  std::thread worker_;
  bool working_ = false;
  std::shared_ptr<std::atomic<bool>> stop_;

  std::optional<QRect> placed_;
};

}  // namespace ui
