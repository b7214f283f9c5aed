// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's answers on the console Quillmo.exe was started from. A window program
// gets no console of its own, and from a console window (cmd, PowerShell) no standard handles
// either, so without this --help, --version and --list print nothing there. The parent's
// console is joined (AttachConsole) and each stream without a handle is opened on it
// (CONOUT$); a stream with a handle (redirected to a file or a pipe, or under Wine run from a
// Unix shell) keeps it, so "Quillmo.exe --list C:\ > list.txt" still writes the file.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>

#include "ui/ProgramConsole.h"

namespace ui {

namespace {

bool HasHandle(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

UINT consoleCodePage = 0;

void RestoreCodePage() { SetConsoleOutputCP(consoleCodePage); }

// Points the C runtime's stream (stdout, fd 1; stderr, fd 2) and the system's standard handle
// at the console. A window program's streams were set up at start without a descriptor, and
// freopen refuses such a stream, so the descriptor is put in place with _dup2 and the stream
// taken from one opened on it (the runtime's FILE is a plain record: msvcrt's, which mingw
// links).
void OpenOnConsole(std::FILE* stream, int descriptor, DWORD which) {
  const HANDLE console =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) return;
  const int opened = _open_osfhandle(reinterpret_cast<intptr_t>(console), _O_TEXT);
  if (opened < 0) {
    CloseHandle(console);
    return;
  }
  if (_dup2(opened, descriptor) != 0) {
    _close(opened);
    return;
  }
  _close(opened);
  std::FILE* fresh = _fdopen(descriptor, "w");
  if (fresh == nullptr) return;
  *stream = *fresh;
  SetStdHandle(which, reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)));
}

}  // namespace

void UseParentConsole() {
  const bool output = HasHandle(STD_OUTPUT_HANDLE);
  const bool error = HasHandle(STD_ERROR_HANDLE);
  if (output && error) return;
  // Started from Explorer or a shortcut there is no parent console: nothing is printed, as
  // before, and the exit status still tells. "Access denied" means the process has a console
  // already (Wine gives a window program its parent's, without the handles): that one is used.
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) return;
  // Quillmo writes UTF-8: the console shows it as such while Quillmo runs, and gets its own
  // code page (932 on a Japanese system) back when Quillmo ends.
  consoleCodePage = GetConsoleOutputCP();
  if (consoleCodePage != 0 && consoleCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
    std::atexit(RestoreCodePage);
  }
  if (!output) OpenOnConsole(stdout, 1, STD_OUTPUT_HANDLE);
  if (!error) {
    OpenOnConsole(stderr, 2, STD_ERROR_HANDLE);
    std::setvbuf(stderr, nullptr, _IONBF, 0);  // as the runtime keeps it
  }
}

}  // namespace ui
