// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A unit box option control over a QComboBox of the options dialog. Setting the index goes
// through QComboBox::setCurrentIndex, so currentIndexChanged reaches the dialog exactly as
// for a choice by the user (signals are never blocked here). Created by QtMyMdl.
#include <QComboBox>
#include <QPointer>

#include "settings/UnitBox.h"

namespace settings {

class QtUnitBox : public UnitBox {
 public:
  explicit QtUnitBox(QComboBox* combo) : combo_(combo) {}
  int Index() const override;
  void SetIndex(int index) override;

 private:
  QPointer<QComboBox> combo_;
};

}  // namespace settings
