// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A group of option buttons as one stop of the keyboard's Tab order, as Windows keeps it:
// Tab and Shift+Tab enter the group on its selected button and leave it at the next stop,
// the arrow keys move within it. Qt would stop at every button of the group and enter it on
// the first one. Used for the main window's add modes and the attribute dialog's direction.
#include <initializer_list>

class QRadioButton;

namespace ui {

// The buttons must share one parent and be auto-exclusive (one of them selected).
void KeepOneTabStop(std::initializer_list<QRadioButton*> group);

}  // namespace ui
