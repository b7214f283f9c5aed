// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's start-up, its binding to the engine's events and the end of the program.
#include "ui/main/frmMain.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>

#include "engine/FolderView.h"
#include "engine/HistoryKeeper.h"
#include "engine/list/ListView.h"
#include "platform/FileSystem.h"
#include "settings/WindowState.h"
#include "ui/ProgramIcon.h"
#include "ui/dialogs/frmOptions.h"
#include "ui/main/AddingRepaints.h"
#include "ui/main/ClientArea.h"
#include "ui/main/PictureButton.h"
#include "ui/main/SizeMapWindow.h"
#include "ui/settings/QtMyMdl.h"
#include "ui/settings/SettingsFailureMessage.h"
#include "ui/widgets/KeptGeometry.h"
#include "ui/widgets/ListViewWidget.h"
#include "ui/widgets/QtText.h"
#include "ui/widgets/Twips.h"

namespace ui {

using ui::TwipsToPixels;

frmMain::frmMain(const QString& settingsFile, QWidget* parent)
    : QMainWindow(parent),
      fileSystem_(platform::CreateFileSystem()),
      listStore_(std::make_unique<engine::ListView>()) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("Quillmo"));
  setWindowIcon(ProgramIcon());
  SetupControls();

  // The start-up, in its order.
  Command2->hide();
  Command1->show();
  FolderCount = 0.0;
  flv = std::make_unique<engine::FolderView>(*fileSystem_);
  flv->ListViewObject(listStore_.get());
  flv->Adding = [this](const std::string& path) { OnAdding(path); };
  flv->ApplyListView = [this] { OnApplyListView(); };
  fileSystem_->SetProgressHook(
      [this](const platform::FsProgress& progress) { OnFsProgress(progress); });
  SetupHistory();
  OptionsForm = new frmOptions(this);
  myMdl = std::make_unique<settings::QtMyMdl>(settingsFile.isEmpty()
                                                  ? settings::QtMyMdl::DefaultSettingsFilePath()
                                                  : ui::FromQt(settingsFile));
  myMdl->SetFailureSink(
      [this](const settings::SettingsFileFailure& failure) { ShowSettingsFailure(this, failure); });
  myMdl->RegisterOptionControls(*OptionsForm);
  myMdl->LoadSettings();
  OptionsForm->SetMyMdl(myMdl.get());  // every showing loads from and saves to this store
  SetToolTips();

  SetCountText(0);
  // Every column click flips the one sort direction; starting at descending makes the first
  // click sort ascending.
  listStore_->SetSortOrder(1);

  connect(Command1, &QPushButton::clicked, this, &frmMain::AddThroughPicker);
  connect(Command2, &QPushButton::clicked, this, &frmMain::StopAdding);
  connect(ListView1, &ui::ListViewWidget::FilesDropped, this, &frmMain::AddDropped);
  connect(ListView1, &ui::ListViewWidget::ColumnClicked, this, &frmMain::SortByColumn);
  connect(ListView1, &ui::ListViewWidget::ItemDoubleClicked, this, &frmMain::OpenSelectedFolder);
  ConnectCommands();

  // The client area as designed; a menu bar, once there is one, comes on top of it.
  const int menuHeight = menuWidget() != nullptr ? menuWidget()->sizeHint().height() : 0;
  resize(TwipsToPixels(7635), TwipsToPixels(6780) + menuHeight);
  RestoreWindowState();
}

// The window as the user left it last time, kept on the screens there are now.
void frmMain::RestoreWindowState() {
  const settings::WindowState state = settings::ReadWindowState(myMdl->Settings());
  if (state.columns) {
    // The widths of the name, the size and the path (the store's columns 0 to 2, wherever the
    // change column stands on screen); the change column is always sized by the program.
    for (int c = 0; c < 3; ++c) ListView1->SetUserWidth(c, (*state.columns)[c]);
  }
  showChangesAtStart_ = state.showChanges;
  ShowChangeColumn(state.showChanges.value_or(false));
  if (state.rect) RestoreKeptGeometry(*this, *state.rect);
}

// Kept only when the user changed something since the window was placed: a run in which the
// window was left as it came writes nothing.
void frmMain::KeepWindowState() {
  settings::WindowState state;
  if (placedGeometry_ && QRect(pos(), size()) != *placedGeometry_) {
    state.rect = {x(), y(), width(), height()};
  }
  std::array<int, 3> widths{};
  bool sized = false;
  for (int c = 0; c < 3; ++c) {
    if (!ListView1->SizedByUser(c)) continue;
    widths[static_cast<std::size_t>(c)] = ListView1->header()->sectionSize(c);
    sized = true;
  }
  if (sized) state.columns = widths;
  if (sizeMap_ != nullptr) state.sizeMapRect = sizeMap_->ChangedGeometry();
  // Kept once the user has changed it (or the file had it), so a run that never touched it
  // leaves the file as it was.
  if (showChangesAtStart_ || ChangeColumnShown()) state.showChanges = ChangeColumnShown();
  myMdl->KeepRecords(settings::WindowStateRecords(state));
}

bool frmMain::event(QEvent* event) {
  // Placed and framed by the window manager by the time the window is first activated.
  if (event->type() == QEvent::WindowActivate && !placedGeometry_)
    placedGeometry_ = QRect(pos(), size());
  return QMainWindow::event(event);
}

frmMain::~frmMain() {
  // The client area's filters would run on this window's events while its QWidget part is
  // destroyed, after its QMainWindow part is gone.
  clientArea_->StopFollowing();
  // What the history was asked is finished first (a recording is never cut off), while the
  // window it reports to is whole.
  history_.reset();
  // The engine and the store go before the child widgets; the list view is told by the
  // store (ListViewObserver::StoreDestroyed) and shows nothing from then on.
  ending_ = true;
  fileSystem_->SetProgressHook({});
}

engine::ListView& frmMain::ListItems() const { return *listStore_; }

// The program ends at once: no question, every dialog instance goes with the window; of the
// settings, only how the user left the window is kept (KeepWindowState). A running add is
// asked to stop and yields no more; the event loop ends as soon as control returns to it.
void frmMain::EndProgram() {
  if (!ending_) KeepWindowState();
  ending_ = true;
  if (flv != nullptr) flv->AddStop();
  hide();
  QCoreApplication::exit(0);
}

void frmMain::closeEvent(QCloseEvent* event) {
  event->accept();
  EndProgram();
}

}  // namespace ui
