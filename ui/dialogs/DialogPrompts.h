// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's answer to engine::FolderPrompts: shows the real delete and attribute dialogs,
// modally, over the main window, and tells of failures in one message box titled "Quillmo".
//
// The main window owns one and hands it to its FolderView. The delete confirmation and the
// attribute dialog are created anew for every showing; the per-folder question frmDelFolder is
// created on first use and reused for every later question, as the engine expects.
#include <QPointer>
#include <QWidget>

#include "engine/FolderPrompts.h"
#include "ui/dialogs/frmDelFolder.h"

namespace ui {

class DialogPrompts : public engine::FolderPrompts {
 public:
  // parent: the window the dialogs belong to (the main window); may be null.
  explicit DialogPrompts(QWidget* parent = nullptr);
  ~DialogPrompts() override;
  DialogPrompts(const DialogPrompts&) = delete;
  DialogPrompts& operator=(const DialogPrompts&) = delete;

  void ShowDeleteConfirmation(engine::FolderView& engine) override;
  void ShowTrashConfirmation(engine::FolderView& engine) override;
  void ShowProtectedFolderQuestion(engine::FolderView& engine, std::int32_t attNo,
                                   const std::string& flrName) override;
  void ShowAttributeDialog(engine::FolderView& engine) override;
  void ReportFailures(engine::FailedOperation operation,
                      const std::vector<engine::FolderFailure>& failures) override;
  void ReportSkipped(const std::vector<engine::FolderFailure>& skipped) override;

  // The one per-folder question dialog; null until the first question.
  frmDelFolder* DelFolderDialog() const { return delFolder_; }

  static inline const QString kMessageTitle = QStringLiteral("Quillmo");
  // Failures listed in the message itself; a longer list goes whole into its details.
  static constexpr std::size_t kFailuresShown = 15;

 private:
  QPointer<QWidget> parent_;
  QPointer<frmDelFolder> delFolder_;  // owned; also a child of parent_ when there is one
};

}  // namespace ui
