// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/QtUnitBox.h"

namespace settings {

// Reads and sets the combo box's current index, giving kNoSelection once the box is destroyed.
int QtUnitBox::Index() const { return combo_ ? combo_->currentIndex() : kNoSelection; }

void QtUnitBox::SetIndex(int index) {
  if (combo_) combo_->setCurrentIndex(index);
}

}  // namespace settings
