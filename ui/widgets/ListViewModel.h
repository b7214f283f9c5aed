// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Qt face of the folder list's item store: a three-column table model (text, sub-item 1,
// sub-item 2) that reads the store live and follows it as its observer. ListViewWidget
// creates one over its store; the main window sets the column headers and alignments
// through it (or through the widget). Its texts are the store's as shown (ToQtShown): control
// and bidirectional characters written out; sorting and keys keep the store's bytes.
//
// Every change of the store becomes the matching model signal: inserts and removals as rows,
// Remove-many, Clear and a store's BeginReset/EndReset as a reset, a sort as a layout change
// with the persistent indexes moved (so the views keep their current item on the right row).
// Selection lives in the store, not in the model: its changes are passed on as
// StoreSelectionChanged for the view to show.
//
// While an add operation lists entries, items appended at the end may be held back
// (SetAppendsDeferred) and shown together by ShowAppended: the view then lays out and paints
// once for many entries instead of once for each. Any other change of the store shows what
// was held back first, so the model never disagrees with the store about the rows it shows.
#include <QAbstractTableModel>
#include <QString>
#include <array>

#include "engine/list/ListView.h"

namespace ui {

class ListViewModel : public QAbstractTableModel, public engine::ListViewObserver {
  Q_OBJECT

 public:
  static constexpr int kColumnCount = engine::kListColumnCount;

  // Becomes the store's observer. The store may die first (it tells the model, which then
  // shows no rows) or last (the model detaches itself).
  explicit ListViewModel(engine::ListView& store, QObject* parent = nullptr);
  ~ListViewModel() override;

  // nullptr once the store is gone.
  engine::ListView* Store() const { return store_; }

  // column is 0-based, as in the model and in SortKey: 0 text, 1 and 2 the sub-items.
  // The alignment applies to the cells and to the header.
  void SetColumn(int column, const QString& header, Qt::Alignment alignment);

  Qt::Alignment ColumnAlignment(int column) const {
    return column >= 0 && column < kColumnCount
               ? columns_[static_cast<std::size_t>(column)].alignment
               : Qt::Alignment(Qt::AlignLeft);
  }

  // True between the store's "about to" notification and its partner: the rows seen through
  // a view's selection model are then in flux and must not be written back to the store.
  bool InStoreChange() const { return inStoreChange_; }

  // Appends held back until ShowAppended (true) or shown at once (false, the default; turning
  // it off shows what was held back).
  void SetAppendsDeferred(bool deferred);
  // Shows the entries appended since the last call; true when there were any.
  bool ShowAppended();

  // The rows shown: the store's items, less the appends held back.
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  // Positions first..last (1-based) may have changed their selected state in the store.
  void StoreSelectionChanged(int first, int last);
  // The store was asked to take the keyboard focus.
  void StoreFocusRequested();
  // Around every change of the store's rows, outside the model's own begin/end signals, so
  // that a view can prepare before the selection model reacts to them.
  void StoreRowsChanging();
  void StoreRowsChanged();

 private:
  void ItemsAboutToBeInserted(int first, int last) override;
  void ItemsInserted() override;
  void ItemsAboutToBeRemoved(int first, int last) override;
  void ItemsRemoved() override;
  void AboutToReset() override;
  void Reset() override;
  void AboutToReorder() override;
  void Reordered(const std::vector<int>& newPositionOfOld) override;
  void ItemChanged(int position) override;
  void SelectionChanged(int first, int last) override;
  void FocusRequested() override;
  void StoreDestroyed() override;

  void Begin();
  void End();

  struct Column {
    QString header;
    Qt::Alignment alignment = Qt::AlignLeft;
  };

  engine::ListView* store_;
  int shown_;  // the store's first shown_ items are the model's rows
  std::array<Column, kColumnCount> columns_;
  bool inStoreChange_ = false;
  bool deferAppends_ = false;
  bool appendPending_ = false;  // between an append's two notifications, held back
};

}  // namespace ui
