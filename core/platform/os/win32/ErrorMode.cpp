// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/win32/ErrorMode.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <mutex>

namespace platform::win32 {

// Adds two flags to the process's error mode once, reading the current bits first because
// SetErrorMode replaces them all.
void KeepSystemErrorBoxesAway() {
  static std::once_flag once;
  std::call_once(
      once, [] { SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX); });
}

}  // namespace platform::win32
