// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The decisions of the move to the Recycle Bin that do not need the shell to be taken, so they
// can be checked where the shell's own behaviour cannot be (Wine's shell has no such limits).
#include <string>

namespace platform::win32 {

// The reason a folder is not offered to the shell's Recycle Bin at all, or empty when it may
// be: a drive's root, a name the shell would rewrite (trailing dot or space, a device name), a
// path the shell cannot take (MAX_PATH or longer, as the shell reads no long-path form), or a
// drive the Recycle Bin does not cover (network, removable, optical, RAM disks: the shell
// would delete the folder for good instead). driveType is GetDriveTypeW's answer.
std::string RecycleBinRefusal(const std::string& tidyPath, unsigned driveType);

// True when the shell, telling IFileOperation's progress sink about an item it is about to
// delete, says it will recycle it (TSF_DELETE_RECYCLE_IF_POSSIBLE); false: it would delete it
// for good, and the sink refuses.
bool RecycleBinTakesItem(unsigned long transferFlags);

// True when IFileOperation's answer means the system has no working one (not implemented,
// not registered), so the older SHFileOperationW is used instead.
bool FallBackFromFileOperation(long result);

// The reason for a failure IFileOperation returned (an HRESULT).
std::string FileOperationReason(long result);

// The reason for a failure SHFileOperationW returned: its own DE_* codes where it uses them
// (they are not Windows errors and must not be read as such), else the Windows error's.
std::string ShellOperationReason(int result);

}  // namespace platform::win32
