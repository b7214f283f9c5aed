// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The process's error mode, set once when the Windows services are first made: the system
// shows no "There is no disk in the drive" box of its own when a volume call reaches a
// removable drive without media (a folder on it in the list, an excluded folder there): the
// call fails with ERROR_NOT_READY and Quillmo reports it. Bits set by the program before stay.
namespace platform::win32 {

void KeepSystemErrorBoxesAway();

}  // namespace platform::win32
