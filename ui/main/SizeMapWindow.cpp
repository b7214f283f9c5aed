// SPDX-License-Identifier: GPL-3.0-or-later
// The size map window (see SizeMapWindow.h): following the store, making pictures off the
// user-interface thread, and the map's mouse and keys.
//
// The item pointers a picture keeps (to outline the selection without a lookup per
// rectangle) are used only while no entry has left the store since the picture's copy began:
// every removal or reset counts, and a picture taken before the last one reads its entries
// through their keys (ListView::Find) instead. The worker never touches the store: it works on
// the copy alone.
#include "ui/main/SizeMapWindow.h"

#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <string_view>

#include "engine/SizeMapLayout.h"
#include "platform/text/NumberFormat.h"
#include "settings/WindowState.h"
#include "ui/Fonts.h"
#include "ui/main/frmMain.h"
#include "ui/settings/QtMyMdl.h"
#include "ui/widgets/KeptGeometry.h"
#include "ui/widgets/ListViewWidget.h"
#include "ui/widgets/QtText.h"
#include "ui/widgets/SizeMapPicture.h"

namespace ui {

namespace {

// The least time between two pictures of a changing list: a few a second while an add runs.
constexpr std::int64_t kRefreshGapMs = 250;
// Entries copied out of the store in one turn of the event loop.
constexpr std::size_t kCopySlice = 50'000;

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// As the list shows a size: grouped, and marked when it is a lower bound.
QString SizeText(std::uint64_t size, bool atLeast = false) {
  const std::string grouped =
      platform::GroupedSizeText(std::to_string(size)).value_or(std::to_string(size));
  return ToQt(atLeast ? std::string(platform::kAtLeastMark) + grouped : grouped);
}

}  // namespace

// The entries as they were when copied: keys and names one after the other in large blocks of
// text (a few allocations for them all, and none that moves what was copied: a text grown by
// doubling would copy tens of megabytes at once), sizes as numbers, and the items they were
// copied from.
struct SizeMapWindow::Snapshot {
  struct Entry {
    std::string_view key, name;
    std::uint64_t size;
    bool atLeast;  // the size is a lower bound (marked so in the list)
  };
  std::vector<std::unique_ptr<char[]>> blocks;
  std::size_t blockUsed = 0, blockSize = 0;
  std::vector<Entry> entries;
  std::vector<const engine::ListItem*> items;
  std::uint64_t removals = 0;  // the store's removals when the copy began

  std::string_view Copy(const std::string& text) {
    static constexpr std::size_t kBlock = 4 << 20;
    if (blocks.empty() || blockSize - blockUsed < text.size()) {
      blockSize = std::max(kBlock, text.size());
      blocks.push_back(std::make_unique<char[]>(blockSize));
      blockUsed = 0;
    }
    char* at = blocks.back().get() + blockUsed;
    std::copy(text.begin(), text.end(), at);
    blockUsed += text.size();
    return std::string_view(at, text.size());
  }
  std::string_view Key(int i) const { return entries[static_cast<std::size_t>(i)].key; }
  std::string_view Name(int i) const { return entries[static_cast<std::size_t>(i)].name; }
};

struct SizeMapWindow::Picture {
  std::shared_ptr<const Snapshot> snapshot;
  std::shared_ptr<const engine::SizeMapTree> tree;
  std::vector<engine::SizeMapRect> rects;  // in device pixels
  QImage image;
  QSize deviceSize;
  bool stopped = false;
};

// The drawing area: the picture, the selection's outlines and the rectangle under the pointer.
class SizeMapWindow::Canvas : public QWidget {
 public:
  explicit Canvas(SizeMapWindow& window) : QWidget(&window), window_(window) {
    setObjectName(QStringLiteral("SizeMap"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(160, 120);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const std::shared_ptr<const Picture>& shown = window_.shown_;
    if (!shown || shown->image.isNull()) {
      painter.fillRect(rect(), palette().color(QPalette::Window));
      return;
    }
    // A picture of another size (a resize, a move to a screen of another pixel ratio) is
    // shown scaled until its successor is ready.
    if (shown->deviceSize != window_.DeviceSize()) window_.Relayout();
    painter.drawImage(QRectF(rect()), shown->image);
    if (shown->rects.empty()) {
      painter.setPen(palette().color(QPalette::WindowText));
      painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("リストにフォルダがありません"));
      return;
    }
    window_.UpdateOutlined();
    // Black under white: seen on every colour of the palette.
    const qreal line = 1.0;
    for (const int i : window_.outlined_) {
      const QRectF box = window_.FromPicture(ToQRectF(shown->rects[static_cast<std::size_t>(i)]));
      painter.setPen(QPen(Qt::black, 3 * line));
      painter.drawRect(box.adjusted(1.5, 1.5, -1.5, -1.5));
      painter.setPen(QPen(Qt::white, line));
      painter.drawRect(box.adjusted(1.5, 1.5, -1.5, -1.5));
    }
    if (window_.hovered_ >= 0) {
      const auto& r = shown->rects[static_cast<std::size_t>(window_.hovered_)];
      painter.setPen(QPen(Qt::white, line, Qt::DashLine));
      painter.drawRect(window_.FromPicture(ToQRectF(r)).adjusted(0.5, 0.5, -0.5, -0.5));
    }
  }

  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    window_.Relayout();
  }

  void mousePressEvent(QMouseEvent* event) override {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) return;
    const int index = window_.RectIndexAt(event->position());
    if (index < 0) return;
    window_.SelectEntry(window_.shown_->rects[static_cast<std::size_t>(index)].entry,
                        (event->modifiers() & Qt::ControlModifier) != 0);
  }

  // The entry double-clicked is the one opened, whatever the first click did.
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    const int index = window_.RectIndexAt(event->position());
    if (index < 0) return;
    window_.SelectEntry(window_.shown_->rects[static_cast<std::size_t>(index)].entry, false);
    window_.main_.OpenSelectedFolder();
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    window_.Hover(window_.RectIndexAt(event->position()));
  }

  void leaveEvent(QEvent*) override { window_.Hover(-1); }

  bool event(QEvent* event) override {
    if (event->type() == QEvent::ToolTip) {
      auto* help = static_cast<QHelpEvent*>(event);
      const int index = window_.RectIndexAt(help->pos());
      if (index < 0) {
        QToolTip::hideText();
      } else {
        const int entry = window_.shown_->rects[static_cast<std::size_t>(index)].entry;
        QToolTip::showText(help->globalPos(), window_.HoverText(entry, true), this);
      }
      return true;
    }
    return QWidget::event(event);
  }

  void keyPressEvent(QKeyEvent* event) override {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier) return QWidget::keyPressEvent(event);
    switch (event->key()) {
      case Qt::Key_Left:
        return window_.MoveSelection(-1, 0);
      case Qt::Key_Right:
        return window_.MoveSelection(1, 0);
      case Qt::Key_Up:
        return window_.MoveSelection(0, -1);
      case Qt::Key_Down:
        return window_.MoveSelection(0, 1);
      case Qt::Key_Return:
      case Qt::Key_Enter:
        return window_.main_.OpenSelectedFolder();
      case Qt::Key_Delete:
        return window_.main_.MoveSelectedFoldersToTrash();
      case Qt::Key_Escape:
        window_.close();
        return;
      default:
        QWidget::keyPressEvent(event);
    }
  }

 private:
  static QRectF ToQRectF(const engine::SizeMapRect& r) {
    return QRectF(r.x, r.y, r.width, r.height);
  }

  SizeMapWindow& window_;
};

SizeMapWindow::SizeMapWindow(frmMain& main)
    : QWidget(&main, Qt::Window), main_(main), store_(&main.ListItems()) {
  setObjectName(QStringLiteral("frmSizeMap"));
  setWindowTitle(QStringLiteral("サイズマップ - Quillmo"));
  setFont(DesignFont(QStringLiteral("MS UI Gothic"), 9));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  canvas_ = new Canvas(*this);
  layout->addWidget(canvas_, 1);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("SizeMapStatus"));
  status_->setTextFormat(Qt::PlainText);
  status_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  layout->addWidget(status_);
  resize(800, 560);
  const settings::WindowState state = settings::ReadWindowState(main.myMdl->Settings());
  if (state.sizeMapRect) RestoreKeptGeometry(*this, *state.sizeMapRect);

  refresh_.setSingleShot(true);
  connect(&refresh_, &QTimer::timeout, this, &SizeMapWindow::Refresh);
  store_->AddObserver(this);
}

SizeMapWindow::~SizeMapWindow() {
  StopWorker();
  if (store_ != nullptr) store_->RemoveObserver(this);
}

QWidget* SizeMapWindow::Map() const { return canvas_; }

QImage SizeMapWindow::ShownPicture() const { return shown_ ? shown_->image : QImage(); }

void SizeMapWindow::ShowAndRaise() {
  show();
  raise();
  activateWindow();
}

std::optional<std::array<int, 4>> SizeMapWindow::ChangedGeometry() const {
  if (!placed_ || QRect(pos(), size()) == *placed_) return std::nullopt;
  return std::array<int, 4>{x(), y(), width(), height()};
}

bool SizeMapWindow::event(QEvent* event) {
  // Placed and framed by the window manager by the time the window is first activated.
  if (event->type() == QEvent::WindowActivate && !placed_) placed_ = QRect(pos(), size());
  return QWidget::event(event);
}

// Changes made while the window was hidden are drawn at once, not after the gap.
void SizeMapWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (store_ != nullptr) refresh_.start(0);
}

// --- Following the store ---

void SizeMapWindow::ItemsGoing() {
  ++removals_;
  itemsValid_ = false;
  outlinedDirty_ = true;
}

void SizeMapWindow::ContentChanged() {
  contentDirty_ = true;
  Schedule();
}

void SizeMapWindow::SelectionChanged(int, int) {
  outlinedDirty_ = true;
  canvas_->update();
}

void SizeMapWindow::StoreDestroyed() {
  StopWorker();
  store_ = nullptr;
  building_.reset();
  refresh_.stop();
}

bool SizeMapWindow::UpToDate() const {
  return !contentDirty_ && !again_ && !working_ && !building_ && shown_ &&
         shown_->deviceSize == DeviceSize();
}

QSize SizeMapWindow::DeviceSize() const {
  const qreal ratio = canvas_->devicePixelRatioF();
  return QSize(static_cast<int>(std::lround(canvas_->width() * ratio)),
               static_cast<int>(std::lround(canvas_->height() * ratio)));
}

void SizeMapWindow::Schedule() {
  if (store_ == nullptr || !isVisible() || refresh_.isActive()) return;
  const std::int64_t wait = kRefreshGapMs - (NowMs() - lastRefreshMs_);
  refresh_.start(static_cast<int>(std::clamp<std::int64_t>(wait, 0, kRefreshGapMs)));
}

void SizeMapWindow::Refresh() {
  if (store_ == nullptr || !isVisible()) return;
  if (working_ || building_) {
    again_ = true;
    return;
  }
  again_ = false;
  if (contentDirty_ || !shown_) {
    StartSnapshot();
  } else if (shown_->deviceSize != DeviceSize()) {
    StartJob(shown_->snapshot, shown_->tree);
  }
}

// A resize lays out again at once from the nesting already found; the copy of the store waits
// for its turn.
void SizeMapWindow::Relayout() {
  if (!isVisible()) return;
  if (!shown_ || !shown_->tree || working_ || building_) {
    again_ = true;
    Schedule();
    return;
  }
  if (shown_->deviceSize != DeviceSize()) StartJob(shown_->snapshot, shown_->tree);
}

void SizeMapWindow::StartSnapshot() {
  contentDirty_ = false;
  lastRefreshMs_ = NowMs();
  building_ = std::make_unique<Snapshot>();
  building_->removals = removals_;
  building_->items.reserve(static_cast<std::size_t>(store_->Count()));
  for (const auto& item : *store_) building_->items.push_back(item.get());
  building_->entries.reserve(building_->items.size());
  buildAt_ = 0;
  ContinueSnapshot();
}

void SizeMapWindow::ContinueSnapshot() {
  if (!building_ || store_ == nullptr) return;
  if (building_->removals != removals_) {
    // Entries left the store since the copy began: its item pointers may name freed items.
    building_.reset();
    StartSnapshot();
    return;
  }
  Snapshot& s = *building_;
  const std::size_t end = std::min(s.items.size(), buildAt_ + kCopySlice);
  for (; buildAt_ < end; ++buildAt_) {
    const engine::ListItem& item = *s.items[buildAt_];
    const std::string_view key = s.Copy(item.key);
    const std::string_view name = s.Copy(item.text);
    s.entries.push_back({key, name, platform::SizeTextValue(item.subItem1).value_or(0),
                         platform::IsAtLeastSize(item.subItem1)});
  }
  if (buildAt_ < s.items.size()) {
    QTimer::singleShot(0, this, &SizeMapWindow::ContinueSnapshot);
    return;
  }
  std::shared_ptr<const Snapshot> done(building_.release());
  StartJob(std::move(done), nullptr);
}

void SizeMapWindow::StartJob(std::shared_ptr<const Snapshot> snapshot,
                             std::shared_ptr<const engine::SizeMapTree> tree) {
  StopWorker();
  working_ = true;
  stop_ = std::make_shared<std::atomic<bool>>(false);
  const QSize deviceSize = DeviceSize();
  const qreal ratio = canvas_->devicePixelRatioF();
  const QFont font = canvas_->font();
  const QColor background(0x40, 0x40, 0x40);
  worker_ = std::thread([this, snapshot, tree, deviceSize, ratio, font, background, stop = stop_] {
    auto picture = std::make_shared<Picture>();
    picture->snapshot = snapshot;
    picture->deviceSize = deviceSize;
    const engine::SizeMapStop stopped = [&stop] { return stop->load(); };
    if (tree) {
      picture->tree = tree;
    } else {
      std::vector<engine::SizeMapEntry> entries(snapshot->entries.size());
      for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i] = {snapshot->Key(static_cast<int>(i)), snapshot->entries[i].size};
      picture->tree = std::make_shared<engine::SizeMapTree>(entries, stopped);
    }
    picture->rects = engine::LayOutSizeMap(*picture->tree, deviceSize.width(), deviceSize.height(),
                                           1.0, stopped);
    picture->stopped = stop->load() || picture->tree->Stopped();
    if (!picture->stopped) {
      SizeMapPictureInput input;
      input.rects = &picture->rects;
      input.tree = picture->tree.get();
      input.name = [&snapshot](int entry) { return snapshot->Name(entry); };
      input.deviceSize = deviceSize;
      input.ratio = ratio;
      input.font = font;
      input.background = background;
      picture->image = PaintSizeMap(input);
    }
    QMetaObject::invokeMethod(
        this, [this, picture] { TakePicture(picture); }, Qt::QueuedConnection);
  });
}

void SizeMapWindow::StopWorker() {
  if (stop_) stop_->store(true);
  if (worker_.joinable()) worker_.join();
  working_ = false;
}

void SizeMapWindow::TakePicture(std::shared_ptr<const Picture> picture) {
  if (worker_.joinable()) worker_.join();
  working_ = false;
  if (picture->stopped || store_ == nullptr) return;
  shown_ = std::move(picture);
  itemsValid_ = shown_->snapshot->removals == removals_;
  outlinedDirty_ = true;
  hovered_ = -1;
  status_->setText(SummaryText());
  canvas_->update();
  if (again_ || contentDirty_ || shown_->deviceSize != DeviceSize()) {
    again_ = false;
    if (contentDirty_) {
      Schedule();
    } else {
      Refresh();
    }
  }
  emit PictureShown();
}

// --- The map's geometry ---

QPointF SizeMapWindow::ToPicture(QPointF point) const {
  if (!shown_ || canvas_->width() <= 0 || canvas_->height() <= 0) return point;
  return QPointF(point.x() * shown_->deviceSize.width() / canvas_->width(),
                 point.y() * shown_->deviceSize.height() / canvas_->height());
}

QRectF SizeMapWindow::FromPicture(const QRectF& rect) const {
  if (!shown_ || shown_->deviceSize.isEmpty()) return rect;
  const qreal sx = qreal(canvas_->width()) / shown_->deviceSize.width();
  const qreal sy = qreal(canvas_->height()) / shown_->deviceSize.height();
  return QRectF(rect.x() * sx, rect.y() * sy, rect.width() * sx, rect.height() * sy);
}

// The last rectangle in drawing order that holds the point is the deepest there.
int SizeMapWindow::RectIndexAt(QPointF point) const {
  if (!shown_) return -1;
  const QPointF p = ToPicture(point);
  const auto& rects = shown_->rects;
  for (std::size_t i = rects.size(); i-- > 0;) {
    const engine::SizeMapRect& r = rects[i];
    if (p.x() >= r.x && p.x() < r.x + r.width && p.y() >= r.y && p.y() < r.y + r.height)
      return static_cast<int>(i);
  }
  return -1;
}

int SizeMapWindow::EntryRectIndex(const std::string& key) const {
  if (!shown_) return -1;
  for (std::size_t i = 0; i < shown_->rects.size(); ++i) {
    const engine::SizeMapRect& r = shown_->rects[i];
    if (!r.ownFiles && shown_->snapshot->Key(r.entry) == key) return static_cast<int>(i);
  }
  return -1;
}

std::string SizeMapWindow::KeyAt(QPoint point) const {
  const int index = RectIndexAt(point);
  if (index < 0) return {};
  return std::string(shown_->snapshot->Key(shown_->rects[static_cast<std::size_t>(index)].entry));
}

QRectF SizeMapWindow::RectOf(const std::string& key) const {
  const int index = EntryRectIndex(key);
  if (index < 0) return {};
  const engine::SizeMapRect& r = shown_->rects[static_cast<std::size_t>(index)];
  return FromPicture(QRectF(r.x, r.y, r.width, r.height));
}

void SizeMapWindow::UpdateOutlined() const {
  if (!outlinedDirty_) return;
  outlinedDirty_ = false;
  outlined_.clear();
  if (!shown_ || store_ == nullptr || store_->SelectedCount() == 0) return;
  const Snapshot& s = *shown_->snapshot;
  for (std::size_t i = 0; i < shown_->rects.size(); ++i) {
    const engine::SizeMapRect& r = shown_->rects[i];
    if (r.ownFiles) continue;
    const engine::ListItem* item =
        itemsValid_ ? s.items[static_cast<std::size_t>(r.entry)] : store_->Find(s.Key(r.entry));
    if (item != nullptr && item->selected) outlined_.push_back(static_cast<int>(i));
  }
}

std::vector<std::string> SizeMapWindow::OutlinedKeys() const {
  UpdateOutlined();
  std::vector<std::string> keys;
  for (const int i : outlined_)
    keys.emplace_back(shown_->snapshot->Key(shown_->rects[static_cast<std::size_t>(i)].entry));
  return keys;
}

// --- Working on the list ---

// As a click on the list would: the entry alone selected (or, with toggle, its state
// flipped), the list's current row, scrolled into view.
void SizeMapWindow::SelectEntry(int entry, bool toggle) {
  if (!shown_ || store_ == nullptr) return;
  const engine::ListItem* item = store_->Find(shown_->snapshot->Key(entry));
  if (item == nullptr) return;  // gone since the picture was made
  int position = 0;
  for (const auto& listed : *store_) {
    ++position;
    if (listed.get() == item) break;
  }
  if (toggle) {
    store_->SetSelected(position, !item->selected);
  } else {
    store_->SetAllSelected(false);
    store_->SetSelected(position, true);
  }
  ShowInList(position);
}

void SizeMapWindow::ShowInList(int position) {
  ListViewWidget* list = main_.ListView1;
  const QModelIndex index = list->model()->index(position - 1, 0);
  if (index.isValid()) {
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    list->scrollTo(index);
  }
  store_->SetFocusedPosition(position);
}

// From the middle of the selected entry's edge in the direction, one pixel out: the entry
// drawn there. With nothing selected (or the selected entry not drawn) the first top entry.
void SizeMapWindow::MoveSelection(int dx, int dy) {
  if (!shown_ || shown_->rects.empty() || store_ == nullptr) return;
  const engine::ListItem* selected = store_->SelectedItem();
  const int from = selected != nullptr ? EntryRectIndex(selected->key) : -1;
  if (from < 0) {
    SelectEntry(shown_->rects.front().entry, false);
    return;
  }
  const engine::SizeMapRect& r = shown_->rects[static_cast<std::size_t>(from)];
  const QRectF box = FromPicture(QRectF(r.x, r.y, r.width, r.height));
  QPointF probe = box.center();
  if (dx < 0) probe.setX(box.left() - 1);
  if (dx > 0) probe.setX(box.right() + 1);
  if (dy < 0) probe.setY(box.top() - 1);
  if (dy > 0) probe.setY(box.bottom() + 1);
  const int to = RectIndexAt(probe);
  if (to < 0) return;
  SelectEntry(shown_->rects[static_cast<std::size_t>(to)].entry, false);
}

void SizeMapWindow::Hover(int rectIndex) {
  if (rectIndex == hovered_) return;
  hovered_ = rectIndex;
  status_->setText(
      rectIndex < 0 ? SummaryText()
                    : HoverText(shown_->rects[static_cast<std::size_t>(rectIndex)].entry, false));
  canvas_->update();
}

QString SizeMapWindow::HoverText(int entry, bool lines) const {
  const Snapshot& s = *shown_->snapshot;
  const QString name = ToQtShown(std::string(s.Name(entry)));
  const Snapshot::Entry& e = s.entries[static_cast<std::size_t>(entry)];
  const QString size = SizeText(e.size, e.atLeast);
  const QString path = ToQtShown(std::string(s.Key(entry)));
  if (lines) return name + QStringLiteral("\n") + size + QStringLiteral(" バイト\n") + path;
  return name + QStringLiteral("　") + size + QStringLiteral(" バイト　") + path;
}

QString SizeMapWindow::SummaryText() const {
  if (!shown_ || !shown_->tree) return {};
  return QString::number(shown_->snapshot->entries.size()) + QStringLiteral(" 個のﾌｫﾙﾀﾞ　合計 ") +
         SizeText(shown_->tree->Total()) + QStringLiteral(" バイト");
}

}  // namespace ui
