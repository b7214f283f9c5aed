// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/ListViewWidget.h"

#include <QApplication>
#include <QCache>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRawFont>
#include <QStaticText>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <vector>

#include "ui/widgets/QtText.h"

namespace ui {
namespace {

// A drop is taken as a copy (or a link) whenever the source offers one: accepting a move
// would let a file manager delete what was dropped. A source offering only a move is refused.
bool AcceptAsCopy(QDropEvent* event) {
  const Qt::DropActions possible = event->possibleActions();
  if (possible & Qt::CopyAction)
    event->setDropAction(Qt::CopyAction);
  else if (possible & Qt::LinkAction)
    event->setDropAction(Qt::LinkAction);
  else {
    event->ignore();
    return false;
  }
  event->accept();
  return true;
}

}  // namespace

// Qt's selection model, reduced to the current row: every selection command goes to the store,
// and the model's own ranges stay empty. A command with Current replaces what the command
// before it (since the last one without Current) did, as Qt's does for Shift-clicks and drags:
// the rows that command touched get back their states from before it.
class ListViewWidget::StoreSelectionModel : public QItemSelectionModel {
 public:
  explicit StoreSelectionModel(ListViewModel* model) : QItemSelectionModel(model), model_(model) {}

  void select(const QModelIndex& index, SelectionFlags command) override {
    select(index.isValid() ? QItemSelection(index, index) : QItemSelection(), command);
  }

  void select(const QItemSelection& selection, SelectionFlags command) override {
    engine::ListView* store = model_->Store();
    if (store == nullptr || model_->InStoreChange()) return;
    if (command & Clear) {
      gesture_.clear();
      store->SetAllSelected(false);
    }
    if (command & Current) {
      Undo(*store);
    } else {
      gesture_.clear();
    }
    if (!(command & (Select | Deselect | Toggle))) return;
    const int count = store->Count();
    for (const QItemSelectionRange& range : selection) {
      const int first = std::max(range.top() + 1, 1);
      const int last = std::min(range.bottom() + 1, count);
      if (first > last) continue;
      Touched touched{first, std::vector<bool>(static_cast<std::size_t>(last - first + 1))};
      for (int p = first; p <= last; ++p)
        touched.before[static_cast<std::size_t>(p - first)] = store->Item(p).selected;
      if (command & Toggle) {
        // Runs of one state flip together.
        int runStart = first;
        for (int p = first; p <= last; ++p) {
          const bool state = touched.before[static_cast<std::size_t>(p - first)];
          if (p < last && touched.before[static_cast<std::size_t>(p + 1 - first)] == state)
            continue;
          store->SetRangeSelected(runStart, p, !state);
          runStart = p + 1;
        }
      } else {
        store->SetRangeSelected(first, last, (command & Select) != 0);
      }
      gesture_.push_back(std::move(touched));
    }
  }

  void reset() override {
    gesture_.clear();
    QItemSelectionModel::reset();
  }

  // The store's rows moved or went: what the last command touched is no longer where it was.
  void Forget() { gesture_.clear(); }

 private:
  struct Touched {
    int first;
    std::vector<bool> before;
  };

  void Undo(engine::ListView& store) {
    for (auto it = gesture_.rbegin(); it != gesture_.rend(); ++it) {
      const int last = it->first + static_cast<int>(it->before.size()) - 1;
      if (last > store.Count()) continue;
      int runStart = it->first;
      for (int p = it->first; p <= last; ++p) {
        const bool state = it->before[static_cast<std::size_t>(p - it->first)];
        if (p < last && it->before[static_cast<std::size_t>(p + 1 - it->first)] == state) continue;
        store.SetRangeSelected(runStart, p, state);
        runStart = p + 1;
      }
    }
    gesture_.clear();
  }

  ListViewModel* model_;
  std::vector<Touched> gesture_;
};

// Paints a cell from the store: the row's selected state, the text laid out once and kept
// (elided to the column's width when it does not fit), the focus frame of the current cell.
class ListViewWidget::StoreItemDelegate : public QStyledItemDelegate {
 public:
  StoreItemDelegate(ListViewModel* model, QObject* parent)
      : QStyledItemDelegate(parent), model_(model), texts_(kCachedTexts) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const engine::ListView* store = model_->Store();
    if (store == nullptr || index.row() >= store->Count()) return;
    const engine::ListItem& item = store->Item(index.row() + 1);
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                               : QPalette::Inactive;
    if (item.selected)
      painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    const std::string& text = engine::ColumnText(item, index.column());
    const QWidget* widget = option.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    if (!text.empty()) {
      const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
      const QRect area = option.rect.adjusted(margin, 0, -margin, 0);
      if (area.width() > 0) {
        const QStaticText& shown = Laid(text, area.width(), option.font);
        const QSizeF size = shown.size();
        const bool right = model_->ColumnAlignment(index.column()) & Qt::AlignRight;
        const qreal x = right ? area.left() + area.width() - size.width() : area.left();
        const qreal y = area.top() + (area.height() - size.height()) / 2;
        painter->setFont(option.font);
        painter->setPen(option.palette.color(
            group, item.selected ? QPalette::HighlightedText : QPalette::Text));
        painter->save();
        painter->setClipRect(area, Qt::IntersectClip);
        painter->drawStaticText(QPointF(x, y), shown);
        painter->restore();
      }
    }
    if (option.state & QStyle::State_HasFocus) {
      QStyleOptionFocusRect focus;
      focus.QStyleOption::operator=(option);
      focus.rect = option.rect;
      focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
      focus.backgroundColor =
          option.palette.color(group, item.selected ? QPalette::Highlight : QPalette::Base);
      style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
  }

  void Forget() { texts_.clear(); }

 private:
  static constexpr int kCachedTexts = 8192;

  // The text as shown in a column width wide: laid out once for each text and width. Control
  // and bidirectional characters are written out (ToQtShown): a line feed would vanish and a
  // right-to-left override would turn the name it sits in around.
  const QStaticText& Laid(const std::string& text, int width, const QFont& font) const {
    QString shown = ToQtShown(text);
    QString key = shown;
    key += QChar(0x1f);
    key += QString::number(width);
    if (const QStaticText* cached = texts_.object(key)) return *cached;
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(shown) > width)
      shown = metrics.elidedText(shown, Qt::ElideRight, width);
    auto* laid = new QStaticText(shown);
    laid->setTextFormat(Qt::PlainText);
    laid->setPerformanceHint(QStaticText::AggressiveCaching);
    laid->prepare(QTransform(), font);
    texts_.insert(key, laid);
    return *laid;
  }

  ListViewModel* model_;
  mutable QCache<QString, QStaticText> texts_;
};

ListViewWidget::ListViewWidget(engine::ListView& store, QWidget* parent)
    : QTableView(parent), model_(new ListViewModel(store, this)) {
  setModel(model_);
  selection_ = new StoreSelectionModel(model_);
  QItemSelectionModel* qtSelection = selectionModel();
  setSelectionModel(selection_);
  delete qtSelection;
  delegate_ = new StoreItemDelegate(model_, this);
  setItemDelegate(delegate_);
  setShowGrid(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setTabKeyNavigation(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Rows of one height, the text's: the view never asks the rows for their size.
  QHeaderView* rows = verticalHeader();
  rows->hide();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setMinimumSectionSize(1);
  FitRowHeightToFont();
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSortingEnabled(false);
  setDragDropMode(QAbstractItemView::DropOnly);
  setDropIndicatorShown(false);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);

  QHeaderView* columns = header();
  columns->setSectionsClickable(true);
  columns->setHighlightSections(false);
  columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  columns->setSectionsMovable(false);
  columns->setSortIndicatorShown(false);
  columns->setStretchLastSection(false);
  columns->setSectionResizeMode(QHeaderView::Interactive);
  connect(columns, &QHeaderView::sectionClicked, this,
          [this](int logicalIndex) { emit ColumnClicked(logicalIndex + 1); });
  // A size the program did not set is the user's, and stays.
  connect(columns, &QHeaderView::sectionResized, this, [this](int logicalIndex, int, int) {
    if (resizingColumns_) return;
    sizedByUser_ |= 1u << logicalIndex;
    Fill();
  });

  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) { TakeViewCurrent(current); });
  connect(model_, &ListViewModel::StoreSelectionChanged, this, &ListViewWidget::ShowStoreSelection);
  connect(model_, &ListViewModel::StoreFocusRequested, this,
          [this] { setFocus(Qt::OtherFocusReason); });
  // When the store removes the current row, the selection model moves the current row to a
  // neighbour, and the view would scroll to it: a full relayout of every row, for every such
  // removal. The view stays where it is instead.
  connect(model_, &ListViewModel::StoreRowsChanging, this, [this] {
    autoScrollOutsideStoreChanges_ = hasAutoScroll();
    setAutoScroll(false);
    selection_->Forget();
  });
  connect(model_, &ListViewModel::StoreRowsChanged, this,
          [this] { setAutoScroll(autoScrollOutsideStoreChanges_); });
  // Which layout the change needs: rows appended at the end need only themselves laid out.
  connect(model_, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) {
            if (last == model_->rowCount() - 1 && first > 0) {
              if (appendedFrom_ < 0 || first < appendedFrom_) appendedFrom_ = first;
            } else {
              wholeLayout_ = true;
            }
          });
  auto whole = [this] { wholeLayout_ = true; };
  connect(model_, &QAbstractItemModel::rowsRemoved, this, whole);
  connect(model_, &QAbstractItemModel::layoutChanged, this, whole);
  connect(model_, &QAbstractItemModel::modelReset, this, whole);
  // A reset drops the view's current row; the store still knows it.
  connect(model_, &QAbstractItemModel::modelReset, this, &ListViewWidget::ShowWholeStore);
  ShowWholeStore();
}

void ListViewWidget::SetColumn(int column, const QString& header, Qt::Alignment alignment,
                               int width) {
  model_->SetColumn(column, header, alignment);
  if (width >= 0 && column >= 0 && column < ListViewModel::kColumnCount)
    ResizeColumn(column, width);
  viewport()->update();
}

void ListViewWidget::selectAll() {
  if (engine::ListView* store = model_->Store()) store->SetAllSelected(true);
}

void ListViewWidget::SetAppendsDeferred(bool deferred) {
  model_->SetAppendsDeferred(deferred);
  if (!deferred) executeDelayedItemsLayout();
}

bool ListViewWidget::ShowAppended() {
  if (!model_->ShowAppended()) return false;
  executeDelayedItemsLayout();
  return true;
}

void ListViewWidget::doItemsLayout() {
  if (!wholeLayout_ && appendedFrom_ >= 0) {
    // Only rows appended at the end: the scroll range grows, and the new rows that come into
    // sight are painted; the rows already shown stay as they are on the screen.
    updateGeometries();
    UpdateRows(appendedFrom_, model_->rowCount() - 1);
  } else {
    QTableView::doItemsLayout();
  }
  appendedFrom_ = -1;
  wholeLayout_ = false;
}

void ListViewWidget::UpdateRows(int firstRow, int lastRow) {
  const int rowCount = model_->rowCount();
  if (rowCount == 0 || firstRow > lastRow) return;
  const int height = viewport()->height();
  int top = rowAt(0);
  int bottom = rowAt(height - 1);
  if (top < 0) top = 0;
  if (bottom < 0) bottom = rowCount - 1;
  firstRow = std::max(firstRow, top);
  lastRow = std::min(lastRow, bottom);
  if (firstRow > lastRow) return;
  const int y = rowViewportPosition(firstRow);
  const int yEnd = rowViewportPosition(lastRow) + rowHeight(lastRow);
  viewport()->update(QRect(0, y, viewport()->width(), yEnd - y));
}

bool ListViewWidget::StoreSelected(const QModelIndex& index) const {
  const engine::ListView* store = model_->Store();
  return store != nullptr && index.isValid() && index.row() < store->Count() &&
         store->Item(index.row() + 1).selected;
}

QItemSelectionModel::SelectionFlags ListViewWidget::selectionCommand(const QModelIndex& index,
                                                                     const QEvent* event) const {
  using Flags = QItemSelectionModel;
  const QItemSelectionModel::SelectionFlags rows = Flags::Rows;
  Qt::KeyboardModifiers modifiers = event != nullptr && event->isInputEvent()
                                        ? static_cast<const QInputEvent*>(event)->modifiers()
                                        : QGuiApplication::keyboardModifiers();
  if (event != nullptr) {
    switch (event->type()) {
      case QEvent::MouseMove:
        if (modifiers & Qt::ControlModifier)
          return (ctrlPressFlag_ != Flags::NoUpdate ? ctrlPressFlag_ | Flags::Current
                                                    : Flags::ToggleCurrent) |
                 rows;
        break;
      case QEvent::MouseButtonPress: {
        const bool right = static_cast<const QMouseEvent*>(event)->button() & Qt::RightButton;
        const bool shift = modifiers & Qt::ShiftModifier;
        const bool control = modifiers & Qt::ControlModifier;
        if ((shift || control) && right) return Flags::NoUpdate;
        // A press on a selected entry leaves the selection to the release (a right-click
        // keeps it, so the pop-up menu acts on every selected entry).
        if (!shift && !control && StoreSelected(index)) return Flags::NoUpdate;
        if (!index.isValid() && !right && !shift && !control) return Flags::Clear;
        if (!index.isValid()) return Flags::NoUpdate;
        if (control && !shift) {
          ctrlPressFlag_ = StoreSelected(index) ? Flags::Deselect : Flags::Select;
          return ctrlPressFlag_ | rows;
        }
        break;
      }
      case QEvent::MouseButtonRelease: {
        const bool right = static_cast<const QMouseEvent*>(event)->button() & Qt::RightButton;
        const bool shift = modifiers & Qt::ShiftModifier;
        const bool control = modifiers & Qt::ControlModifier;
        if (((index.isValid() && index.row() == pressedRow_ && StoreSelected(index)) ||
             !index.isValid()) &&
            state() != DragSelectingState && !shift && !control && (!right || !index.isValid()))
          return Flags::ClearAndSelect | rows;
        return Flags::NoUpdate;
      }
      case QEvent::KeyPress:
        switch (static_cast<const QKeyEvent*>(event)->key()) {
          case Qt::Key_Backtab:
            modifiers &= ~Qt::ShiftModifier;
            [[fallthrough]];
          case Qt::Key_Down:
          case Qt::Key_Up:
          case Qt::Key_Left:
          case Qt::Key_Right:
          case Qt::Key_Home:
          case Qt::Key_End:
          case Qt::Key_PageUp:
          case Qt::Key_PageDown:
          case Qt::Key_Tab:
            if (modifiers & Qt::ControlModifier) return Flags::NoUpdate;
            break;
          case Qt::Key_Select:
            return Flags::Toggle | rows;
          case Qt::Key_Space:
            return ((modifiers & Qt::ControlModifier) ? Flags::Toggle : Flags::Select) | rows;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
  if (modifiers & Qt::ShiftModifier) return Flags::SelectCurrent | rows;
  if (modifiers & Qt::ControlModifier) return Flags::Toggle | rows;
  if (state() == DragSelectingState) return Flags::Clear | Flags::SelectCurrent | rows;
  return Flags::ClearAndSelect | rows;
}

void ListViewWidget::ShowStoreSelection(int first, int last) { UpdateRows(first - 1, last - 1); }

void ListViewWidget::TakeViewCurrent(const QModelIndex& current) {
  if (showingStore_) return;
  if (engine::ListView* store = model_->Store())
    store->SetFocusedPosition(current.isValid() ? current.row() + 1 : 0);
}

void ListViewWidget::ShowWholeStore() {
  viewport()->update();
  const engine::ListView* store = model_->Store();
  if (store == nullptr) return;
  const int focused = store->FocusedPosition();
  if (focused > 0 && focused <= model_->rowCount()) {
    showingStore_ = true;
    selectionModel()->setCurrentIndex(model_->index(focused - 1, 0), QItemSelectionModel::NoUpdate);
    showingStore_ = false;
  }
}

// Rows tall enough for what the faces the list falls back to draw: Hangul and accented
// capitals come from faces taller than the list's own, whose line height alone clipped the
// marks above and the underscores below. The text is centred in its row, so the row must hold
// the tallest ink on both sides of the centred line.
void ListViewWidget::FitRowHeightToFont() {
  QTextLayout layout(QStringLiteral("\u00DC\u00C5\u00C7\uD55C\uAE00_gjy\u6F22\u30FC"), font());
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(1e6);
  layout.endLayout();
  const qreal lineHeight = line.ascent() + line.descent();
  qreal inkTop = -line.ascent();
  qreal inkBottom = line.descent();
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QRawFont raw = run.rawFont();
    for (quint32 glyph : run.glyphIndexes()) {
      const QRectF ink = raw.boundingRect(glyph);
      inkTop = std::min(inkTop, ink.top());
      inkBottom = std::max(inkBottom, ink.bottom());
    }
  }
  const qreal needed = std::max({lineHeight, lineHeight - 2 * (line.ascent() + inkTop),
                                 2 * (line.ascent() + inkBottom) - lineHeight});
  verticalHeader()->setDefaultSectionSize(std::max(fontMetrics().height(), qCeil(needed)));
}

void ListViewWidget::ResizeColumn(int column, int width) {
  resizingColumns_ = true;
  header()->resizeSection(column, width);
  resizingColumns_ = false;
}

bool ListViewWidget::SizedByUser(int column) const { return (sizedByUser_ >> column) & 1u; }

void ListViewWidget::SetUserWidth(int column, int width) {
  if (column < 0 || column >= ListViewModel::kColumnCount || width <= 0) return;
  ResizeColumn(column, width);
  sizedByUser_ |= 1u << column;
  Fill();
}

void ListViewWidget::FitColumnToTexts(int column, int minimumWidth) {
  const engine::ListView* store = model_->Store();
  if (store == nullptr || column < 0 || column >= ListViewModel::kColumnCount ||
      SizedByUser(column))
    return;
  // The longest text is the widest: the size column holds digits and separators alone.
  const std::string* longest = nullptr;
  for (const auto& item : *store) {
    const std::string& text = engine::ColumnText(*item, column);
    if (longest == nullptr || text.size() > longest->size()) longest = &text;
  }
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
  int width = minimumWidth;
  if (longest != nullptr) {
    width = std::max(width, fontMetrics().horizontalAdvance(ToQtShown(*longest)) + 2 * margin + 2);
  }
  if (width > header()->sectionSize(column)) ResizeColumn(column, width);
  Fill();
}

void ListViewWidget::SetFillColumn(int column, int minimumWidth) {
  fillColumn_ = column;
  fillMinimum_ = minimumWidth;
  Fill();
}

void ListViewWidget::Fill() {
  if (fillColumn_ < 0 || SizedByUser(fillColumn_)) return;
  int others = 0;
  for (int c = 0; c < ListViewModel::kColumnCount; ++c) {
    if (c != fillColumn_) others += header()->sectionSize(c);
  }
  const int width = std::max(fillMinimum_, viewport()->width() - others);
  if (width != header()->sectionSize(fillColumn_)) ResizeColumn(fillColumn_, width);
}

void ListViewWidget::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  Fill();
}

// Also when a scroll bar comes or goes, which changes the rows' width but not the view's.
void ListViewWidget::updateGeometries() {
  QTableView::updateGeometries();
  Fill();
}

void ListViewWidget::ShowSortIndicator(int column, Qt::SortOrder order) {
  header()->setSortIndicator(column, order);
  header()->setSortIndicatorShown(true);
}

void ListViewWidget::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    wholeLayout_ = true;
    delegate_->Forget();
    FitRowHeightToFont();
  }
}

QModelIndex ListViewWidget::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
  switch (cursorAction) {
    case MoveHome:
    case MoveEnd:
      return QTableView::moveCursor(cursorAction, modifiers | Qt::ControlModifier);
    default:
      return QTableView::moveCursor(cursorAction, modifiers);
  }
}

void ListViewWidget::mousePressEvent(QMouseEvent* event) {
  pressedRow_ = indexAt(event->position().toPoint()).row();
  ctrlPressFlag_ = QItemSelectionModel::NoUpdate;
  QTableView::mousePressEvent(event);
}

void ListViewWidget::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  ctrlPressFlag_ = QItemSelectionModel::NoUpdate;
  emit MouseButtonReleased(event->button(), event->globalPosition().toPoint());
}

void ListViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton) emit ItemDoubleClicked();
}

void ListViewWidget::dragEnterEvent(QDragEnterEvent* event) { AcceptAsCopy(event); }

void ListViewWidget::dragMoveEvent(QDragMoveEvent* event) { AcceptAsCopy(event); }

void ListViewWidget::dropEvent(QDropEvent* event) {
  if (AcceptAsCopy(event)) emit FilesDropped(event->mimeData());
}

}  // namespace ui
