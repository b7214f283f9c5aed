// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/SettingsFailureMessage.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include "ui/widgets/QtText.h"

namespace settings {

// Builds the Japanese warning for a failed settings read, write or parse and shows it in a modal
// box. The text comes in three parts: what failed, then the path and the reason, then how the
// program goes on. ShowSettingsFailure passes the finished text to the box, so the wording depends
// on the failure alone.
QString SettingsFailureText(const SettingsFileFailure& failure) {
  using Operation = SettingsFileFailure::Operation;
  QString text;
  switch (failure.operation) {
    case Operation::kRead:
      text = QStringLiteral("設定ファイルを読み込めませんでした。");
      break;
    case Operation::kWrite:
      text = QStringLiteral("設定ファイルを保存できませんでした。");
      break;
    case Operation::kNoRecords:
      text = QStringLiteral("設定ファイルから設定を一つも読み取れませんでした。");
      break;
  }
  // The path as shown and isolated: a line feed in it must not fake a line of the message.
  text += QStringLiteral("\n\nファイル: ") + ui::ToQtIsolated(failure.path);
  text += QStringLiteral("\n理由: ") + ui::ToQtShown(failure.reason);
  switch (failure.operation) {
    case Operation::kRead:
      text += QStringLiteral("\n\n今までの設定のまま続けます。");
      break;
    case Operation::kWrite:
      text += QStringLiteral(
          "\n\n設定はファイルに保存されていません。元のファイルはそのまま残っています。");
      break;
    case Operation::kNoRecords:
      text += QStringLiteral(
          "\n\n既定の設定で続けます。ファイルはそのまま残し、オプションで OK を押して"
          "保存するまで書き換えません。");
      break;
  }
  return text;
}

void ShowSettingsFailure(QWidget* parent, const SettingsFileFailure& failure) {
  // An open modal dialog is preferred to the active window, so the box is stacked over the dialog
  // that blocks input. If neither exists, parent stays null and the box is a top-level window of
  // its own.
  if (parent == nullptr) parent = QApplication::activeModalWidget();
  if (parent == nullptr) parent = QApplication::activeWindow();
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Quillmo"), SettingsFailureText(failure),
                  QMessageBox::Ok, parent);
  box.setObjectName(QStringLiteral("SettingsFailureMessage"));
  box.setTextFormat(Qt::PlainText);  // the file's path reads as it is
  box.exec();
}

}  // namespace settings
