// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The step of the settings file's replacement that puts the new content in the old file's
// place (ReplaceFileW, with a backup name), and what is done when it fails. ReplaceFileW can
// fail after it has already moved the old file away (ERROR_UNABLE_TO_MOVE_REPLACEMENT_2: the
// old file is at the backup name); the old file is then put back, and the temporary file with
// the new content is removed only once the old one is in its place again, so a failed save
// never loses the file (a virus scanner or an indexer holding the file is the usual cause).
#include <string>

namespace platform::win32 {

using ReplaceFileFunction = int (*)(const wchar_t* replaced, const wchar_t* replacement,
                                    const wchar_t* backup);

// For tests: the call used in place of ReplaceFileW (returns nonzero on success, else sets
// the last error), so each documented failure can be made to happen. nullptr: ReplaceFileW.
void SetReplaceFileForTests(ReplaceFileFunction replace);

}  // namespace platform::win32
