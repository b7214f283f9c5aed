// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/QtCheckBox.h"

namespace settings {

QtCheckBox::QtCheckBox(QCheckBox* box) : box_(box) {
  if (!box_) return;
  // Qt makes a box tristate when it is set to partially checked, and a tristate box cycles
  // through the grayed state on clicks; leave that mode as soon as the box is no longer grayed.
  QObject::connect(box_, &QCheckBox::stateChanged, box_, [box](int state) {
    if (state != Qt::PartiallyChecked) box->setTristate(false);
  });
}

int QtCheckBox::Value() const {
  if (!box_) return 0;
  switch (box_->checkState()) {
    case Qt::Checked:
      return 1;
    case Qt::PartiallyChecked:
      return 2;
    default:
      return 0;
  }
}

void QtCheckBox::SetValue(int value) {
  if (!box_) return;
  if (value == 2) {
    box_->setTristate(true);
    box_->setCheckState(Qt::PartiallyChecked);
  } else {
    box_->setCheckState(value == 1 ? Qt::Checked : Qt::Unchecked);
    box_->setTristate(false);
  }
}

}  // namespace settings
