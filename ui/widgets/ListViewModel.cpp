// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/ListViewModel.h"

#include <algorithm>

#include "ui/widgets/QtText.h"

namespace ui {

// Presents the store's items as table rows and turns its observer callbacks into Qt model signals.
// The store counts positions from 1 and the model counts rows from 0, so the callbacks convert
// between them. shown_ is the row count that views are told; it lags behind the store's count
// while appends are held back. Row changes run in pairs: the first callback calls Begin and opens
// the Qt change, the second brings shown_ up to date, closes it and calls End.
ListViewModel::ListViewModel(engine::ListView& store, QObject* parent)
    : QAbstractTableModel(parent), store_(&store), shown_(store.Count()) {
  store_->SetObserver(this);
}

ListViewModel::~ListViewModel() {
  // Another observer may have been set since; only this model's own registration is taken back.
  if (store_ != nullptr && store_->Observer() == this) store_->SetObserver(nullptr);
}

void ListViewModel::SetColumn(int column, const QString& header, Qt::Alignment alignment) {
  if (column < 0 || column >= kColumnCount) return;
  columns_[static_cast<std::size_t>(column)] = Column{header, alignment};
  emit headerDataChanged(Qt::Horizontal, column, column);
  // Without rows, index() would give invalid corners for the signal.
  if (rowCount() > 0)
    emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::TextAlignmentRole});
}

int ListViewModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || store_ == nullptr) return 0;
  return shown_;
}

void ListViewModel::SetAppendsDeferred(bool deferred) {
  deferAppends_ = deferred;
  if (!deferred) ShowAppended();
}

bool ListViewModel::ShowAppended() {
  if (store_ == nullptr || store_->Count() <= shown_) return false;
  Begin();
  // The store already holds these items, so the range comes from the two counts: with shown_ 3 and
  // a count of 5, rows 3 to 4 are inserted.
  beginInsertRows(QModelIndex(), shown_, store_->Count() - 1);
  shown_ = store_->Count();
  endInsertRows();
  End();
  return true;
}

int ListViewModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant ListViewModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || store_ == nullptr || index.row() >= store_->Count()) return {};
  const auto column = static_cast<std::size_t>(index.column());
  switch (role) {
    case Qt::DisplayRole: {
      return ToQtShown(engine::ColumnText(store_->Item(index.row() + 1), index.column()));
    }
    case Qt::TextAlignmentRole:
      return static_cast<int>(columns_[column].alignment | Qt::AlignVCenter);
    case Qt::ToolTipRole: {
      // A size that is only a lower bound says why on its cell (the engine wrote the names in
      // it as shown).
      const engine::ListItem& item = store_->Item(index.row() + 1);
      if (index.column() != 1 || item.SizeNote().empty()) return {};
      return ToQt(item.SizeNote());
    }
    default:
      return {};
  }
}

QVariant ListViewModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) return {};
  const Column& column = columns_[static_cast<std::size_t>(section)];
  if (role == Qt::DisplayRole) return column.header;
  if (role == Qt::TextAlignmentRole) return static_cast<int>(column.alignment | Qt::AlignVCenter);
  return {};
}

Qt::ItemFlags ListViewModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // ItemNeverHasChildren spares the tree view its per-row child queries.
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void ListViewModel::Begin() {
  inStoreChange_ = true;
  emit StoreRowsChanging();
}

void ListViewModel::End() {
  inStoreChange_ = false;
  emit StoreRowsChanged();
}

void ListViewModel::ItemsAboutToBeInserted(int first, int last) {
  // The store hasn't grown yet, so an append starts one past its count: with 5 items, first is 6.
  if (deferAppends_ && first == store_->Count() + 1) {
    appendPending_ = true;  // shown with the next ShowAppended
    return;
  }
  // Held-back rows must be in the model before this change opens, or the row numbers below would
  // refer to rows the views don't know.
  ShowAppended();
  Begin();
  beginInsertRows(QModelIndex(), first - 1, last - 1);
}

void ListViewModel::ItemsInserted() {
  if (appendPending_) {
    appendPending_ = false;
    return;
  }
  // Set before endInsertRows, because views ask for rowCount while they handle its signal.
  shown_ = store_->Count();
  endInsertRows();
  End();
}

void ListViewModel::ItemsAboutToBeRemoved(int first, int last) {
  ShowAppended();
  Begin();
  beginRemoveRows(QModelIndex(), first - 1, last - 1);
}

void ListViewModel::ItemsRemoved() {
  shown_ = store_->Count();
  endRemoveRows();
  End();
}

void ListViewModel::AboutToReset() {
  Begin();
  // Held-back appends need no showing first: Reset takes the whole count anew.
  beginResetModel();
}

void ListViewModel::Reset() {
  shown_ = store_->Count();
  endResetModel();
  End();
}

void ListViewModel::AboutToReorder() {
  ShowAppended();
  Begin();
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ListViewModel::Reordered(const std::vector<int>& newPositionOfOld) {
  const QModelIndexList from = persistentIndexList();
  QModelIndexList to;
  to.reserve(from.size());
  for (const QModelIndex& old : from) {
    const auto oldRow = static_cast<std::size_t>(old.row());
    // The vector is indexed by old row and holds new 1-based positions: a value of 3 at index 0
    // moves row 0 to row 2. A row beyond the vector gets an invalid index.
    to.append(oldRow < newPositionOfOld.size() ? index(newPositionOfOld[oldRow] - 1, old.column())
                                               : QModelIndex());
  }
  changePersistentIndexList(from, to);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  End();
}

void ListViewModel::ItemChanged(int position) {
  if (position > shown_) return;  // not shown yet: it shows as it is when it comes
  emit dataChanged(index(position - 1, 0), index(position - 1, kColumnCount - 1),
                   {Qt::DisplayRole});
}

void ListViewModel::SelectionChanged(int first, int last) {
  // Rows held back have nothing to repaint: with shown_ 6, positions 4 to 9 become 4 to 6, and 8
  // to 9 emit nothing.
  last = std::min(last, shown_);
  if (first <= last) emit StoreSelectionChanged(first, last);
}

void ListViewModel::FocusRequested() { emit StoreFocusRequested(); }

void ListViewModel::StoreDestroyed() {
  beginResetModel();
  // Cleared inside the reset, so views that read again find no rows, and the destructor no longer
  // touches the store.
  store_ = nullptr;
  shown_ = 0;
  appendPending_ = false;
  endResetModel();
}

}  // namespace ui
