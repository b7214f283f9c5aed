// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/QtTextBox.h"

#include "ui/widgets/QtText.h"

namespace settings {

// Passes text and the enabled state through to the line edit; once that is destroyed, the setters
// do nothing.
std::string QtTextBox::Text() const { return edit_ ? ui::FromQt(edit_->text()) : std::string(); }

void QtTextBox::SetText(const std::string& text) {
  if (edit_) edit_->setText(ui::ToQt(text));
}

void QtTextBox::SetEnabled(bool enabled) {
  if (edit_) edit_->setEnabled(enabled);
}

}  // namespace settings
