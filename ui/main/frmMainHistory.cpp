// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's part of the history of adds: what grew since last time.
//
// When an add starts, the history's worker is asked for what it compares with (the sizes the
// earlier adds gave each path, the last add of the same folder); when it ends neither stopped
// nor failed, the engine hands over its entries, which go to the worker to be recorded, and
// the change column is filled from that answer (at once, or as soon as the answer is there).
// A stopped add records nothing: its list is partial, and the next add would compare with
// it. Deletion, the trash and attribute changes record nothing either.
//
// The history's failures arrive from the worker; each is told once, in a message box, after
// the add running has ended. Nothing here can make an add fail.
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <chrono>
#include <ctime>

#include "engine/FolderView.h"
#include "engine/HistoryChange.h"
#include "engine/HistoryKeeper.h"
#include "engine/Messages.h"
#include "engine/list/ListView.h"
#include "history/HistoryStore.h"
#include "platform/FileSystem.h"
#include "platform/text/NumberFormat.h"
#include "ui/main/frmMain.h"
#include "ui/settings/QtMyMdl.h"
#include "ui/widgets/ListViewWidget.h"
#include "ui/widgets/QtText.h"
#include "ui/widgets/Twips.h"

namespace ui {

namespace {

constexpr int kChangeColumnTwips = 1440;

bool Ready(const std::shared_future<engine::PriorAdds>& prior) {
  return prior.valid() && prior.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

QString TimeText(std::int64_t seconds) {
  return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

}  // namespace

void frmMain::SetupHistory() {
  const std::string path = history::DefaultHistoryPath();
  // Both run on the worker: the window is told through its event loop.
  auto tell = [this](const std::string& message) {
    const QString text = ui::ToQt(message);
    QMetaObject::invokeMethod(
        this, [this, text] { TellHistoryFailure(text); }, Qt::QueuedConnection);
  };
  history_ = std::make_unique<engine::HistoryKeeper>(
      [path, tell] { return history::OpenHistory(path, tell); }, tell);
  flv->AddFinished = [this](const std::string& top, engine::AddMode mode,
                            std::vector<engine::HistoryEntry>&& listed) {
    OnAddFinished(top, mode, std::move(listed));
  };
}

void frmMain::TellHistoryFailure(const QString& message) {
  if (ending_) return;
  if (adding_) {
    historyFailures_.append(message);
    return;
  }
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Quillmo"), message, QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void frmMain::BeginHistory(const std::string& top, engine::AddMode mode) {
  summedFolders_ = 0;
  prior_ = history_->Prior(top, mode);
}

void frmMain::OnAddFinished(const std::string& top, engine::AddMode mode,
                            std::vector<engine::HistoryEntry>&& listed) {
  auto add = std::make_shared<engine::AddRecord>();
  add->top = top;
  add->mode = mode;
  add->time = static_cast<std::int64_t>(std::time(nullptr));
  add->filters = engine::FiltersText(myMdl->Settings());
  add->summedFolders = summedFolders_;
  add->entries = std::move(listed);
  history_->Record(add, engine::HistoryLimitsOf(myMdl->Settings()));
  const bool waiting = !pendingChanges_.empty();
  pendingChanges_.push_back(PendingChanges{prior_, std::move(add)});
  if (!FillChangesWhenReady() && !waiting) {
    // The answer is still being read (a large history): the column follows when it is there.
    auto* poll = new QTimer(this);
    poll->setInterval(20);
    connect(poll, &QTimer::timeout, this, [this, poll] {
      if (FillChangesWhenReady()) poll->deleteLater();
    });
    poll->start();
  }
}

// Fills the columns of the adds whose answers are there, in the order the adds ended; true
// when none is left waiting.
bool frmMain::FillChangesWhenReady() {
  bool filled = false;
  while (!pendingChanges_.empty() && Ready(pendingChanges_.front().prior)) {
    const PendingChanges& pending = pendingChanges_.front();
    const engine::PriorAdds& prior = pending.prior.get();
    engine::FillChanges(ListItems(), pending.add->entries, prior);
    comparedWith_ = prior.base;
    compared_ = true;
    pendingChanges_.pop_front();
    filled = true;
  }
  if (!filled) return pendingChanges_.empty();
  if (ChangeColumnShown()) {
    ListView1->FitColumnToTexts(kChangeColumn, ui::TwipsToPixels(kChangeColumnTwips));
    ListView1->viewport()->update();
  }
  if (!adding_) ShowComparedWith();
  return pendingChanges_.empty();
}

void frmMain::WaitForChanges() {
  for (const PendingChanges& pending : pendingChanges_) pending.prior.wait();
  FillChangesWhenReady();
}

bool frmMain::ChangeColumnShown() const { return mn_showchange->isChecked(); }

void frmMain::ShowChangeColumn(bool shown) {
  if (mn_showchange->isChecked() != shown) mn_showchange->setChecked(shown);  // toggles again
  ListView1->setColumnHidden(kChangeColumn, !shown);
  if (shown) ListView1->FitColumnToTexts(kChangeColumn, ui::TwipsToPixels(kChangeColumnTwips));
  if (!adding_) ShowComparedWith();
}

// Panel 2 names the add the change column compares with, while the column is shown and the
// window is idle (during an add it shows the path being added).
void frmMain::ShowComparedWith() {
  if (!ChangeColumnShown() || !compared_) {
    if (!adding_ && Panel2->text().startsWith(QStringLiteral("前回: "))) Panel2->clear();
    return;
  }
  Panel2->setText(comparedWith_ ? QStringLiteral("前回: ") + TimeText(comparedWith_->time)
                                : QStringLiteral("前回: なし"));
}

// While the sizes are summed, the share of the folders the last add of the same folder
// summed, and the time left at the pace so far. False without such an add: the bar stays busy.
bool frmMain::ShowTimeLeft(std::size_t foldersRead) {
  if (!Ready(prior_)) return false;
  const std::optional<engine::KeptAdd>& last = prior_.get().lastOfTop;
  if (!last || last->summedFolders == 0) return false;
  const auto total = static_cast<double>(last->summedFolders);
  const double share = std::min(0.99, static_cast<double>(foldersRead) / total);
  if (ProgressBar1->maximum() != 100) ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(static_cast<int>(share * 100));
  const double elapsed = static_cast<double>(addClock_.elapsed()) / 1000.0;
  QString tip =
      QStringLiteral("フォルダのサイズを集計しています（前回の %1 個のﾌｫﾙﾀﾞのうち %2 個）")
          .arg(last->summedFolders)
          .arg(foldersRead);
  if (foldersRead > 0 && share < 0.99) {
    const double left =
        elapsed * (total - static_cast<double>(foldersRead)) / static_cast<double>(foldersRead);
    tip += QStringLiteral("\n残り時間の見込み: 約 %1 秒").arg(static_cast<long long>(left + 0.5));
  }
  ProgressBar1->setToolTip(tip);
  return true;
}

void frmMain::ShowVanishedFolders() {
  if (!comparedWith_) {
    QMessageBox::information(this, QStringLiteral("Quillmo"),
                             ui::ToQt(engine::messages::kNoEarlierAdd));
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::vector<engine::HistoryEntry> earlier = history_->EntriesOf(comparedWith_->id).get();
  std::vector<const engine::HistoryEntry*> gone;
  for (const engine::HistoryEntry& entry : earlier) {
    if (ListItems().Find(entry.path) != nullptr) continue;
    bool present = true;
    try {
      present = fileSystem_->FolderPresent(entry.path);
    } catch (const std::exception&) {
      // Cannot tell (access denied): not reported as gone.
    }
    if (!present) gone.push_back(&entry);
  }
  QApplication::restoreOverrideCursor();
  if (gone.empty()) {
    QMessageBox::information(this, QStringLiteral("Quillmo"),
                             ui::ToQt(engine::messages::kNothingVanished));
    return;
  }
  QDialog dialog(this);
  dialog.setObjectName(QStringLiteral("frmVanished"));
  dialog.setWindowTitle(QStringLiteral("前回から消えたフォルダ"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* caption = new QLabel(QStringLiteral("%1 の追加にあって、いまはないフォルダ: %2 個")
                                 .arg(TimeText(comparedWith_->time))
                                 .arg(gone.size()),
                             &dialog);
  caption->setTextFormat(Qt::PlainText);
  layout->addWidget(caption);
  auto* list = new QTreeWidget(&dialog);
  list->setObjectName(QStringLiteral("VanishedList"));
  list->setRootIsDecorated(false);
  list->setHeaderLabels({QStringLiteral("フォルダの場所"), QStringLiteral("前回のサイズ(ﾊﾞｲﾄ)")});
  for (const engine::HistoryEntry* entry : gone) {
    auto* row = new QTreeWidgetItem(list);
    row->setText(0, ui::ToQtShown(entry->path));
    row->setText(1, ui::ToQt(platform::GroupedSizeText(std::to_string(entry->size))
                                 .value_or(std::to_string(entry->size))));
    row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  }
  list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  layout->addWidget(buttons);
  dialog.resize(ui::TwipsToPixels(7200), ui::TwipsToPixels(4500));
  dialog.exec();
}

void frmMain::ClearHistory() {
  QMessageBox box(QMessageBox::Question, QStringLiteral("履歴を消去"),
                  QStringLiteral("これまでのフォルダの追加の履歴をすべて消去しますか？"),
                  QMessageBox::Yes | QMessageBox::No, this);
  box.setDefaultButton(QMessageBox::No);
  if (box.exec() != QMessageBox::Yes) return;
  history_->Clear().wait();
  comparedWith_.reset();
  compared_ = false;
  ShowComparedWith();
}

}  // namespace ui
