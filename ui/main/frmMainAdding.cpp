// SPDX-License-Identifier: GPL-3.0-or-later
// Adding folders from the main window: through the folder picker and by dropping folders on
// the list, in the mode chosen with the option buttons, with the running count and the path
// being added in the status bar, and the stop button while an add runs.
//
// An add ends normally, stopped, or with an error. In every case the entries added so far
// stay, panel 2 is cleared and the buttons return to idle; an error is then told to the user
// in one message naming the folder (or the setting) and the reason.
//
// While an add runs, the window paints at most about 30 times a second (AddingRepaints): the
// count and the path are set for every folder and every 15th as always, the yields run every
// pending event as always, but what they changed is painted together at the next frame. An
// add that runs longer than ProgressDelayMs shows ProgressBar1: moving as a busy indicator
// while the file-system service sums the sizes (the window then repaints, but takes no input:
// clicks wait for the walk's first yield), and then the share of the summed folders the walk
// has listed; at the end of a walk that was not stopped it reaches 100, and it is hidden
// whenever the add ends.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/AddError.h"
#include "engine/FolderView.h"
#include "engine/list/ListView.h"
#include "platform/FileSystem.h"
#include "platform/PathForm.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/Reasons.h"
#include "ui/main/AddingRepaints.h"
#include "ui/main/PictureButton.h"
#include "ui/main/frmMain.h"
#include "ui/settings/QtMyMdl.h"
#include "ui/widgets/ListViewWidget.h"
#include "ui/widgets/QtText.h"
#include "ui/widgets/Twips.h"

namespace ui {

namespace {

// Ends an add whatever way it ends: panel 2 cleared, the buttons back to idle, the progress
// bar hidden, what the add changed painted.
class AddingScope {
 public:
  AddingScope(const std::function<void()>& begin, const std::function<void()>& end) : end_(end) {
    begin();
  }
  ~AddingScope() { end_(); }
  AddingScope(const AddingScope&) = delete;
  AddingScope& operator=(const AddingScope&) = delete;

 private:
  std::function<void()> end_;
};

// The engine's message with its subject (the folder, or the setting's key), which it holds
// in 「」, as shown and isolated: a line feed or a bidirectional control in a folder's name
// must not break or turn the sentence around it.
QString AddErrorText(const engine::AddError& error) {
  std::string text = error.what();
  const std::string quoted = "「" + error.Subject() + "」";
  const std::size_t at = text.find(quoted);
  if (!error.Subject().empty() && at != std::string::npos) {
    text.replace(at, quoted.size(), "「" + platform::IsolatedText(error.Subject()) + "」");
  }
  return ui::ToQt(text);
}

// Runs an add; what ended it early, as the one line the user is shown.
std::optional<QString> RunGuarded(const std::function<void()>& add) {
  try {
    add();
  } catch (const engine::AddError& error) {
    return AddErrorText(error);
  } catch (const std::exception& error) {
    return QStringLiteral("フォルダの追加を中止しました: ") + ui::ToQt(error.what());
  }
  return std::nullopt;
}

// The message names folders as they are spelled on disk: shown as plain text, so that a name
// like "<b>bad" reads as itself and not as formatting.
void TellAddFailure(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Quillmo"), text, QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace

// The add and stop buttons share one place and act as one control: the keyboard focus passes
// from one to the other, so that after an add Enter means "add" again rather than whatever
// button the focus would have wandered to.
void frmMain::ShowAddingButtons(bool adding) {
  PictureButton* shown = adding ? Command2 : Command1;
  PictureButton* hidden = adding ? Command1 : Command2;
  const bool passFocus = focusWidget() == hidden;
  shown->setVisible(true);
  if (passFocus) shown->setFocus(Qt::OtherFocusReason);
  hidden->setVisible(false);
}

void frmMain::SetCountText(double count) {
  Panel1->setText(ui::ToQt(platform::CountText(count)) + QStringLiteral(" 個のﾌｫﾙﾀﾞ"));
}

// The engine operation of the mode chosen now.
void frmMain::RunAdd(const std::string& path) {
  const engine::Settings& op = myMdl->Settings();
  if (Option1[0]->isChecked()) {
    BeginHistory(path, engine::AddMode::kOne);
    flv->AddOne(path, op);
  } else if (Option1[1]->isChecked()) {
    BeginHistory(path, engine::AddMode::kSubFolders);
    flv->AddSubFolder(path, op);
  } else {
    BeginHistory(path, engine::AddMode::kAllSubFolders);
    flv->AddAllSubFolder(path, op);
  }
  if (!flv->StopFlag()) FinishProgress();
}

void frmMain::BeginAdding() {
  adding_ = true;
  ShowAddingButtons(true);
  addClock_.start();
  progressTotal_ = 0;
  progressListed_ = 0;
  repaints_ =
      std::make_unique<AddingRepaints>(*this, *ListView1, std::vector<QWidget*>{StatusBar1});
}

void frmMain::EndAdding() {
  Panel2->setText(QString());
  ShowAddingButtons(false);
  ProgressBar1->hide();
  ProgressBar1->setRange(0, 100);
  ProgressBar1->reset();
  ProgressBar1->setToolTip(QString());
  repaints_.reset();  // shows the last entries and paints the window as the add leaves it
  adding_ = false;
  // Every size shown whole (the root of a large disk has 15 characters and more).
  ListView1->FitColumnToTexts(1, ui::TwipsToPixels(kSizeColumnTwips));
  ShowComparedWith();
  // What the history could not do while the add ran, told now that it is over.
  if (!historyFailures_.isEmpty()) {
    const QStringList failures = std::exchange(historyFailures_, {});
    QTimer::singleShot(0, this, [this, failures] {
      for (const QString& failure : failures) TellHistoryFailure(failure);
    });
  }
}

bool frmMain::ProgressDue() const {
  return ProgressBar1->isVisible() || addClock_.elapsed() >= ProgressDelayMs;
}

// The share of the summed folders the walk has listed, below 100 until the walk is done.
void frmMain::ShowWalkProgress() {
  if (progressTotal_ == 0 || !ProgressDue()) return;
  if (ProgressBar1->maximum() != 100) ProgressBar1->setRange(0, 100);
  const auto percent =
      static_cast<int>(std::min<std::size_t>(99, progressListed_ * 100 / progressTotal_));
  if (ProgressBar1->value() != percent) {
    ProgressBar1->setValue(percent);
    ProgressBar1->setToolTip(
        QStringLiteral("%1 / %2 個のﾌｫﾙﾀﾞ").arg(progressListed_).arg(progressTotal_));
  }
  if (!ProgressBar1->isVisible()) {
    ProgressBar1->show();
    ProgressBar1->raise();
  }
}

void frmMain::FinishProgress() {
  if (!ProgressBar1->isVisible() || progressTotal_ == 0) return;
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(100);
}

void frmMain::OnFsProgress(const platform::FsProgress& progress) {
  if (!adding_ || ending_) return;
  switch (progress.stage) {
    case platform::FsProgress::Stage::kSumming:
      progressTotal_ = 0;
      if (ProgressDue()) {
        // With an earlier add of the same folder, the share of its folders read so far and
        // the time left; without one, busy.
        if (!ShowTimeLeft(progress.folders)) {
          if (ProgressBar1->maximum() != 0) ProgressBar1->setRange(0, 0);  // busy
          ProgressBar1->setToolTip(
              QStringLiteral("フォルダのサイズを集計しています（%1 個のﾌｫﾙﾀﾞを読み込みました）")
                  .arg(progress.folders));
        }
        if (!ProgressBar1->isVisible()) {
          ProgressBar1->show();
          ProgressBar1->raise();
        }
      }
      // The window repaints (the busy bar moves) but takes no input: a click waits for the
      // walk's first yield, the only place where the add takes events.
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      break;
    case platform::FsProgress::Stage::kSummed:
      summedFolders_ = std::max<std::uint64_t>(summedFolders_, progress.folders);
      progressTotal_ = progress.folders;
      progressListed_ = 0;
      if (ProgressBar1->isVisible()) ShowWalkProgress();
      break;
    case platform::FsProgress::Stage::kListing:
      progressListed_ = progress.folders;
      if (ProgressBar1->isVisible()) ShowWalkProgress();
      break;
  }
}

void frmMain::AddThroughPicker() {
  // A second add while one runs (the menu item during a yield) would run nested inside it.
  if (adding_ || ending_) return;
  const std::string path = myMdl->BrowseForFolder(this);
  // Back from the picker, the window takes the keyboard again, so that Esc reaches the stop
  // button also where no window manager hands the activation back.
  activateWindow();
  if (path.empty()) return;

  std::optional<QString> failure;
  {
    AddingScope scope([this] { BeginAdding(); }, [this] { EndAdding(); });
    QCoreApplication::processEvents();
    failure = RunGuarded([&] { RunAdd(path); });
  }
  if (failure && !ending_) TellAddFailure(this, *failure);
}

void frmMain::StopAdding() { flv->AddStop(); }

// The drop itself only takes the dropped URLs: the add runs once the drop has been delivered,
// so the program the folders were dragged from is not held up while the folders are walked.
void frmMain::AddDropped(const QMimeData* data) {
  if (data == nullptr) return;
  const QList<QUrl> urls = data->hasUrls() ? data->urls() : QList<QUrl>();
  QTimer::singleShot(0, this, [this, urls] { AddDroppedUrls(urls); });
}

// The URLs are taken in the order the drop listed them. Only local folders and mount points
// are added; files, and anything that is not a local path, are passed over, and so is a path
// that is relative ("file:.", "file:sub") or holds "." or ".." components: it would name
// whatever the working directory happens to be, not a folder the user dragged. The drop ends
// early when the user stops an add: a stop left over from an earlier add does not count,
// since the flag is read only after this drop has run an add of its own (which clears it).
void frmMain::AddDroppedUrls(const QList<QUrl>& urls) {
  if (adding_ || ending_) return;

  std::optional<QString> failure;
  {
    AddingScope scope([this] { BeginAdding(); }, [this] { EndAdding(); });
    failure = RunGuarded([&] {
      bool ranAnAdd = false;
      for (const QUrl& url : urls) {
        if (url.isLocalFile()) {
          const std::string path = ui::FromQt(url.toLocalFile());
          if (platform::IsPlainAbsolutePath(path) &&
              (fileSystem_->FolderExists(path) || fileSystem_->DriveExists(path))) {
            ranAnAdd = true;
            RunAdd(path);
          }
        }
        if ((ranAnAdd && flv->StopFlag()) || ending_) break;
      }
    });
  }
  if (failure && !ending_) TellAddFailure(this, *failure);
}

void frmMain::AddGivenFolders(const QStringList& paths) {
  if (adding_ || ending_) return;
  QList<QUrl> folders;
  QStringList refused;
  for (const QString& given : paths) {
    const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(given));
    const std::string native = ui::FromQt(QDir::toNativeSeparators(path));
    if (fileSystem_->FolderExists(native) || fileSystem_->DriveExists(native)) {
      folders.append(QUrl::fromLocalFile(path));
    } else {
      refused.append(ui::ToQtIsolated(native) +
                     (QFileInfo::exists(path)
                          ? QStringLiteral(": ") + ui::ToQt(platform::reasons::kNotAFolder)
                          : QStringLiteral(": 見つかりません。")));
    }
  }
  if (!folders.isEmpty()) AddDroppedUrls(folders);
  if (!refused.isEmpty() && !ending_) {
    TellAddFailure(this, QStringLiteral("次のパスはフォルダではないため、追加しませんでした。\n") +
                             refused.join(QLatin1Char('\n')));
  }
}

// Counts every entry the engine adds; at every 15th count it shows the entry's path and lets
// pending events run, which is where a press of the stop button reaches the walk.
void frmMain::OnAdding(const std::string& path) {
  FolderCount += 1.0;
  SetCountText(FolderCount);
  const auto count = static_cast<std::int32_t>(std::nearbyint(FolderCount));
  if (count % 15 == 0) {
    Panel2->setText(ui::ToQtShown(path));
    if (!ProgressBar1->isVisible()) ShowWalkProgress();
    if (!ending_) {
      QCoreApplication::processEvents();
      return;
    }
  }
  // No events ran: the user can have done nothing meanwhile.
  flv->AddingWasQuiet();
}

// The list changed as a whole (cleared, entries removed or deleted): the count starts again
// from the list's true item count.
void frmMain::OnApplyListView() {
  SetCountText(ListItems().Count());
  FolderCount = static_cast<double>(ListItems().Count());
}

}  // namespace ui
