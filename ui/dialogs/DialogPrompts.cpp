// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/DialogPrompts.h"

#include <QMessageBox>

#include "ui/dialogs/frmAttribute.h"
#include "ui/dialogs/frmDelFolder.h"
#include "ui/dialogs/frmDelMsgDlg.h"
#include "ui/widgets/QtText.h"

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
  delFolder_->SetFL(&engine, attNo, ui::ToQtIsolated(flrName));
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
  // The report names folders and paths inside its lines: each as shown and isolated, so that
  // a line feed in a name cannot fake a line of the report and a bidirectional control cannot
  // turn the line around. A reason is the system's or the engine's text, shown as it comes.
  std::vector<engine::FolderFailure> shown = failures;
  for (engine::FolderFailure& failure : shown) {
    const bool sameAsFolder = failure.path == failure.folder;
    failure.folder = platform::IsolatedText(failure.folder);
    failure.path = sameAsFolder || failure.path.empty() ? failure.folder
                                                        : platform::IsolatedText(failure.path);
    failure.reason = platform::ShownText(failure.reason);
  }
  QMessageBox box(QMessageBox::Warning, kMessageTitle,
                  ui::ToQt(engine::FailureReportText(operation, shown, kFailuresShown)),
                  QMessageBox::Ok, parent_);
  box.setTextFormat(Qt::PlainText);  // folder names and reasons read as they are
  if (failures.size() > kFailuresShown) {
    box.setDetailedText(ui::ToQt(engine::FailureReportText(operation, shown)));
  }
  box.exec();
}

void DialogPrompts::ReportSkipped(const std::vector<engine::FolderFailure>& skipped) {
  if (skipped.empty()) return;
  // Each folder as shown and isolated, as in the failure report: a name cannot fake a line.
  std::vector<engine::FolderFailure> shown = skipped;
  for (engine::FolderFailure& folder : shown) {
    folder.path = platform::IsolatedText(folder.path);
    folder.folder = folder.path;
    folder.reason = platform::ShownText(folder.reason);
  }
  QMessageBox box(QMessageBox::Warning, kMessageTitle, ui::ToQt(engine::SkippedReportText(shown)),
                  QMessageBox::Ok, parent_);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace ui
