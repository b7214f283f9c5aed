// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a small file whole and replacing one whole, atomically: the settings store's file
// operations (quillmo.ini). platform/os/posix and platform/os/win32 each implement them.
//
// A replacement never leaves a partial or empty file behind: the new content goes into a
// temporary file beside the old one, is flushed to the disk, and then takes the old one's
// place in one step; when any step fails, the old file stays as it was and the temporary
// file is gone. Where the system allows it the temporary file has no name until it is
// complete (Linux's O_TMPFILE), so a process killed while writing leaves nothing; a name it
// does get is unique, and a process killed before the last step can leave it behind, which
// RemoveLeftoverTemporaries clears at the next start.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/FsError.h"

namespace platform {

// Files larger than this are refused: reading them whole would only cost memory.
inline constexpr long long kMaxWholeFileBytes = 1 << 20;

// The file's bytes; nullopt when no file exists at path. Throws FsError (naming path, with
// the system's reason) when the file exists but cannot be read, is no plain file (a folder,
// a device, a pipe: told before the file is opened, so nothing blocks), or is larger than
// kMaxWholeFileBytes.
std::optional<std::string> ReadFileIfExists(const std::string& path);

// Makes the file at path hold exactly bytes; a file that is not there yet is created. A path
// that is a symbolic link keeps the link and replaces the file it points to. An existing file
// that may not be written (read-only) is not replaced, nor is anything that is no plain file
// (a folder, a device, a pipe), and neither is opened for writing. The replaced file keeps its
// permissions. Throws FsError naming path.
void ReplaceFileContents(const std::string& path, std::string_view bytes);

// Removes the temporary files that replacements of the file at path (or of the file its
// symbolic link leads to) left beside it when their process was killed. Only plain files
// whose name is exactly LeftoverTemporaryPid's pattern for that file go, and of those only
// the ones no running process can still be writing: their process id is this process's own
// (an earlier process's that had the same id: a save of this process leaves none behind) or
// belongs to no running process, and no process still has the file open for writing (on
// Linux: holds the lock a replacement keeps on its temporary file; on Windows: has it open
// without sharing). Never throws: a leftover that cannot be removed costs a save nothing, as
// each save picks a new name (on Linux; Windows counts up from 0 for each process id).
void RemoveLeftoverTemporaries(const std::string& path) noexcept;

// The process id in a replacement's temporary name, "<file name>.<process id>.<number>.tmp"
// (quillmo.ini.4711.8130941.tmp); nullopt when candidate is not exactly such a name for the
// file named fileName. Shared by both systems, so each recognises what either wrote.
inline std::optional<unsigned long> LeftoverTemporaryPid(std::string_view candidate,
                                                         std::string_view fileName) {
  if (fileName.empty() || candidate.size() <= fileName.size() + 1 ||
      candidate.substr(0, fileName.size()) != fileName || candidate[fileName.size()] != '.')
    return std::nullopt;
  candidate.remove_prefix(fileName.size() + 1);
  // Takes a run of 1 to maxDigits decimal digits and the "." after it.
  auto digitsThenDot = [&candidate](std::size_t maxDigits) -> std::optional<unsigned long long> {
    std::size_t count = 0;
    unsigned long long value = 0;
    while (count < candidate.size() && candidate[count] >= '0' && candidate[count] <= '9') {
      if (++count > maxDigits) return std::nullopt;
      value = value * 10 + static_cast<unsigned>(candidate[count - 1] - '0');
    }
    if (count == 0 || count >= candidate.size() || candidate[count] != '.') return std::nullopt;
    candidate.remove_prefix(count + 1);
    return value;
  };
  std::optional<unsigned long long> pid = digitsThenDot(10);
  if (!pid || *pid == 0 || *pid > 0x7fffffffull) return std::nullopt;
  if (!digitsThenDot(20) || candidate != "tmp") return std::nullopt;
  return static_cast<unsigned long>(*pid);
}

}  // namespace platform
