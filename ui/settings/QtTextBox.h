// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text box option control over a QLineEdit of the options dialog. Created by QtMyMdl when
// it registers the dialog's controls. A widget that is gone reads as empty.
#include <QLineEdit>
#include <QPointer>

#include "settings/TextBox.h"

namespace settings {

class QtTextBox : public TextBox {
 public:
  explicit QtTextBox(QLineEdit* edit) : edit_(edit) {}
  std::string Text() const override;
  void SetText(const std::string& text) override;
  void SetEnabled(bool enabled) override;

 private:
  QPointer<QLineEdit> edit_;
};

}  // namespace settings
