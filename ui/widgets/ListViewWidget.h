// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folder list on screen: a report view over a ListView store (the main window's
// ListView1). It owns its ListViewModel and keeps the view's selection and current row in
// step with the store in both directions: clicks, Shift/Ctrl-clicks, keys and Ctrl+A set the
// store's selected states and focused position; selecting in the store shows in the view.
//
// It decides nothing itself: header clicks do not sort, drops add nothing. It reports them
// to the main window through its signals, and the window works on the store.
//
// Built for long lists: a table view (a tree view lays out every row again whenever rows are
// added, which an add operation does between every 15 entries), rows of one fixed height, no
// per-row sizing. The selection lives in the store alone: Qt's selection model is replaced by
// one that turns every selection command (clicks, Shift/Ctrl-clicks, drags, keys, Ctrl+A)
// into the store's selected states and keeps no ranges of its own, and the rows are painted
// with the store's selected state. A selection scattered over a million entries (what sorting
// a partly selected list leaves) therefore costs a sort, a scroll or a repaint nothing more
// than one range does. Texts are drawn from a cache of laid-out texts, so a repaint of rows
// already seen shapes no text again. Rows appended while appends are deferred (see
// ListViewModel) are laid out and painted alone: the rows already shown are not repainted.
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QPoint>
#include <QTableView>

#include "engine/list/ListView.h"
#include "ui/widgets/ListViewModel.h"

namespace ui {

class ListViewWidget : public QTableView {
  Q_OBJECT

 public:
  // The store must outlive the widget or tell it when it goes (it does so through the model).
  explicit ListViewWidget(engine::ListView& store, QWidget* parent = nullptr);

  ListViewModel* Model() const { return model_; }

  // Header text, alignment and (when width >= 0) width in pixels of a 0-based column.
  void SetColumn(int column, const QString& header, Qt::Alignment alignment, int width = -1);

  // The column headers.
  QHeaderView* header() const { return horizontalHeader(); }

  // Widens the 0-based column to show its longest text whole, never below minimumWidth and
  // never once the user has sized the column by hand.
  void FitColumnToTexts(int column, int minimumWidth);
  // The 0-based column takes the width the other columns leave in the view (at least
  // minimumWidth), whenever the view or another column changes size, until the user sizes
  // it by hand.
  void SetFillColumn(int column, int minimumWidth);
  // The header shows the store's sort column and direction.
  void ShowSortIndicator(int column, Qt::SortOrder order);
  // Whether the user has dragged the 0-based column's edge.
  bool SizedByUser(int column) const;
  // A width the user chose (in an earlier run): set, and kept as the user's.
  void SetUserWidth(int column, int width);

  // Ctrl+A and callers: every entry of the store selected, in one notification.
  void selectAll() override;

  // While an add operation lists entries: appended entries are held back until ShowAppended,
  // which lays them out and paints them together (see ListViewModel::SetAppendsDeferred).
  void SetAppendsDeferred(bool deferred);
  bool ShowAppended();  // true when there were entries to show

  // Qt asks the view how to change the selection for each input event; the answers are those
  // of an extended-selection list, read against the store's selected states.
  QItemSelectionModel::SelectionFlags selectionCommand(
      const QModelIndex& index, const QEvent* event = nullptr) const override;
  void doItemsLayout() override;

 signals:
  // A click on a column header; column is 1-based (1 the text, 2 and 3 the sub-items).
  void ColumnClicked(int column);
  // A double click with the left button anywhere over the rows area (on an item or on the
  // empty space below); the window acts on the store's selected item.
  void ItemDoubleClicked();
  // A mouse button was released over the rows area, also over the empty space below the
  // last row; globalPos is the pointer's screen position.
  void MouseButtonReleased(Qt::MouseButton button, QPoint globalPos);
  // Something was dropped on the list (files, folders, text, anything); the data is valid
  // only while the signal is being handled.
  void FilesDropped(const QMimeData* data);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // As in a report view, Home and End go to the first and last entry (a table view's go to
  // the first and last column).
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void updateGeometries() override;

 private:
  class StoreSelectionModel;
  class StoreItemDelegate;

  void ShowStoreSelection(int first, int last);
  void TakeViewCurrent(const QModelIndex& current);
  void ShowWholeStore();
  void UpdateRows(int firstRow, int lastRow);
  bool StoreSelected(const QModelIndex& index) const;
  void FitRowHeightToFont();
  void Fill();
  // Resizes a section as the program, not the user.
  void ResizeColumn(int column, int width);

  ListViewModel* model_;
  StoreSelectionModel* selection_;
  StoreItemDelegate* delegate_;
  // Set while the store's focus is being shown, so the echo is not written back.
  bool showingStore_ = false;
  bool autoScrollOutsideStoreChanges_ = true;
  // What the next items layout must do: only the rows from appendedFrom_ on are new (the
  // cheap layout), or anything else changed as well (the whole layout).
  int appendedFrom_ = -1;
  bool wholeLayout_ = true;
  // The row the last mouse press was on, and the state a Ctrl-press gave it (a Ctrl-drag
  // gives the rows it passes the same).
  int pressedRow_ = -1;
  mutable QItemSelectionModel::SelectionFlags ctrlPressFlag_ = QItemSelectionModel::NoUpdate;
  // Columns the user has sized by hand (bit per column), the filling column and its least.
  unsigned sizedByUser_ = 0;
  bool resizingColumns_ = false;
  int fillColumn_ = -1;
  int fillMinimum_ = 0;
};

}  // namespace ui
