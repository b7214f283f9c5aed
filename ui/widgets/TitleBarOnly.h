// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Asks the window manager to give a dialog a title bar and no minimise or maximise button,
// beyond what the window's flags say. Called once by each dialog that has no minimise and
// maximise boxes (the options, delete, attribute and about dialogs); it acts whenever the
// dialog is shown.
//
// Qt turns a dialog's flags into the dialog window type and Motif hints; window managers that
// honour those hints (icewm, jwm) then draw the title bar alone. Openbox ignores the hints'
// buttons on purpose and drops minimise and maximise only for toolbar and menu windows; so on
// X11 the dialog names itself a toolbar first and a dialog second (a window manager takes
// the first type it knows). It stays modal, transient for its owner and focused. Where a
// window manager still draws a close button, the dialog's own close handling decides what it
// does. Nothing happens on other platforms.
class QWidget;

namespace ui {

void AskForTitleBarOnly(QWidget* dialog);

}  // namespace ui
