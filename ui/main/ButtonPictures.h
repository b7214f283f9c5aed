// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of the main window's buttons, drawn at run time so the program ships no image
// files. Each is drawn at the size given (the button's area inside its bevel), sharp on
// high-dpi screens. The main window's set-up calls them once.
#include <QPixmap>
#include <QSize>

namespace ui {

// The add button: "フォルダ 追加" in green on dark grey.
QPixmap AddFolderPicture(QSize size);
// The stop button: "Stop" in blue on dark grey.
QPixmap StopPicture(QSize size);
// Select all: "すべて選択" in magenta.
QPixmap SelectAllPicture(QSize size);
// Remove from the list: "Clear" in cyan.
QPixmap RemovePicture(QSize size);
// Clear the list: "AllClear" in red.
QPixmap AllClearPicture(QSize size);
// Delete from disk: "削除" in yellow and a blue cross, on red-brown.
QPixmap DeletePicture(QSize size);

}  // namespace ui
