#include "ui/dialogs/DialogPrompts.h"

#include <QMessageBox>

#include "platform/qt/QtText.h"
#include "ui/dialogs/frmAttribute.h"
#include "ui/dialogs/frmDelFolder.h"
#include "ui/dialogs/frmDelMsgDlg.h"

namespace ui {

DialogPrompts::DialogPrompts(QWidget* parent) : parent_(parent) {}

DialogPrompts::~DialogPrompts() {
  delete delFolder_.data();  // null when it went with its parent already
}

void DialogPrompts::ShowDeleteConfirmation(engine::FolderView& engine) {
  frmDelMsgDlg dialog(parent_);
  dialog.wflv = &engine;
  dialog.exec();
}

void DialogPrompts::ShowTrashConfirmation(engine::FolderView& engine) {
  frmDelMsgDlg dialog(parent_, frmDelMsgDlg::Purpose::Trash);
  dialog.wflv = &engine;
  dialog.exec();
}

void DialogPrompts::ShowProtectedFolderQuestion(engine::FolderView& engine, std::int32_t attNo,
                                                const std::string& flrName) {
  if (delFolder_ == nullptr) delFolder_ = new frmDelFolder(parent_);
  delFolder_->SetFL(&engine, attNo, platform::ToQt(flrName));
  delFolder_->exec();
}

void DialogPrompts::ShowAttributeDialog(engine::FolderView& engine) {
  frmAttribute dialog(parent_);
  dialog.SetItem(&engine);
  dialog.exec();
}

void DialogPrompts::ReportFailures(engine::FailedOperation operation,
                                   const std::vector<engine::FolderFailure>& failures) {
  if (failures.empty()) return;
  QMessageBox box(QMessageBox::Warning, kMessageTitle,
                  platform::ToQt(engine::FailureReportText(operation, failures, kFailuresShown)),
                  QMessageBox::Ok, parent_);
  box.setTextFormat(Qt::PlainText);  // folder names and reasons read as they are
  if (failures.size() > kFailuresShown) {
    box.setDetailedText(platform::ToQt(engine::FailureReportText(operation, failures)));
  }
  box.exec();
}

}  // namespace ui
