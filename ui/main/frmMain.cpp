// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's start-up, its binding to the engine's events and the end of the program.
#include "ui/main/frmMain.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>

#include "engine/FolderView.h"
#include "platform/FileSystem.h"
#include "platform/list/ListView.h"
#include "platform/qt/ListViewWidget.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Twips.h"
#include "settings/qt/QtMyMdl.h"
#include "settings/qt/SettingsFailureMessage.h"
#include "ui/ProgramIcon.h"
#include "ui/dialogs/frmOptions.h"
#include "ui/main/AddingRepaints.h"
#include "ui/main/ClientArea.h"
#include "ui/main/PictureButton.h"

namespace ui {

using platform::TwipsToPixels;

frmMain::frmMain(const QString& settingsFile, QWidget* parent)
    : QMainWindow(parent),
      fileSystem_(platform::CreateFileSystem()),
      listStore_(std::make_unique<platform::ListView>()) {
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
  OptionsForm = new frmOptions(this);
  myMdl = std::make_unique<settings::QtMyMdl>(settingsFile.isEmpty()
                                                  ? settings::QtMyMdl::DefaultSettingsFilePath()
                                                  : platform::FromQt(settingsFile));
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
  connect(ListView1, &platform::ListViewWidget::FilesDropped, this, &frmMain::AddDropped);
  connect(ListView1, &platform::ListViewWidget::ColumnClicked, this, &frmMain::SortByColumn);
  connect(ListView1, &platform::ListViewWidget::ItemDoubleClicked, this,
          &frmMain::OpenSelectedFolder);
  ConnectCommands();

  // The client area as designed; a menu bar, once there is one, comes on top of it.
  const int menuHeight = menuWidget() != nullptr ? menuWidget()->sizeHint().height() : 0;
  resize(TwipsToPixels(7635), TwipsToPixels(6780) + menuHeight);
}

frmMain::~frmMain() {
  // The client area's filters would run on this window's events while its QWidget part is
  // destroyed, after its QMainWindow part is gone.
  clientArea_->StopFollowing();
  // The engine and the store go before the child widgets; the list view is told by the
  // store (ListViewObserver::StoreDestroyed) and shows nothing from then on.
  ending_ = true;
  fileSystem_->SetProgressHook({});
}

platform::ListView& frmMain::ListItems() const { return *listStore_; }

// The program ends at once: no question, nothing saved, every dialog instance goes with the
// window. A running add is asked to stop and yields no more; the event loop ends as soon as
// control returns to it.
void frmMain::EndProgram() {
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
