#pragma once
// Reading a small file whole and replacing one whole, atomically: the settings store's file
// operations (quillmo.ini). platform/os/posix and platform/os/win32 each implement them.
//
// A replacement never leaves a partial or empty file behind: the new content goes into a
// temporary file beside the old one, is flushed to the disk, and then takes the old one's
// place in one step; when any step fails, the old file stays as it was and the temporary
// file is gone.
#include <optional>
#include <string>
#include <string_view>

#include "platform/FsError.h"

namespace platform {

// Files larger than this are refused: reading them whole would only cost memory.
inline constexpr long long kMaxWholeFileBytes = 1 << 20;

// The file's bytes; nullopt when no file exists at path. Throws FsError (naming path, with
// the system's reason) when the file exists but cannot be read, is no plain file (a folder,
// a device, a pipe), or is larger than kMaxWholeFileBytes.
std::optional<std::string> ReadFileIfExists(const std::string& path);

// Makes the file at path hold exactly bytes; a file that is not there yet is created. A path
// that is a symbolic link keeps the link and replaces the file it points to. An existing file
// that may not be written (read-only) is not replaced. The replaced file keeps its
// permissions. Throws FsError naming path.
void ReplaceFileContents(const std::string& path, std::string_view bytes);

}  // namespace platform
