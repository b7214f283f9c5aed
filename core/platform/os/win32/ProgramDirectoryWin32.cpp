// SPDX-License-Identifier: GPL-3.0-or-later
// The program's directory from the path Windows loaded the executable from.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

#include "platform/ProgramDirectory.h"
#include "platform/os/win32/WideText.h"

namespace platform {

std::string ProgramDirectory() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      break;
    }
    buffer.resize(buffer.size() * 2);  // cut off: a long path
  }
  std::size_t separator = buffer.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return {};
  // "C:\quillmo.exe" lives in "C:\"; the long-path prefix, if Windows gave one, stays.
  std::wstring dir = buffer.substr(0, separator);
  if (dir.size() == 2 && dir[1] == L':') dir += L'\\';
  return win32::Narrow(dir);
}

}  // namespace platform
