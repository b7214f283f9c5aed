// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The question-mark picture of the two delete confirmation dialogs (frmDelMsgDlg,
// frmDelFolder): the platform's standard question icon at 32 x 32, or, where the style has
// none, a blue question mark in a white speech balloon drawn here.
#include <QPixmap>

namespace ui {

QPixmap QuestionIconPixmap();

}  // namespace ui
