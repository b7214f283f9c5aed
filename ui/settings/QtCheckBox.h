// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A check box option control over a QCheckBox of the options dialog: 0 unchecked,
// 1 checked, 2 partially checked (grayed). Only a value read from the settings file makes the
// box tristate, and only until the user's next click: from then on clicks give 0 and 1, as
// for any check box of the dialog. Created by QtMyMdl.
#include <QCheckBox>
#include <QPointer>

#include "settings/CheckBox.h"

namespace settings {

class QtCheckBox : public CheckBox {
 public:
  explicit QtCheckBox(QCheckBox* box);
  int Value() const override;
  void SetValue(int value) override;

 private:
  QPointer<QCheckBox> box_;
};

}  // namespace settings
