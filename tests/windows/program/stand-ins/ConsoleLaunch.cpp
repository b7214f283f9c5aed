// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program as a Windows console starts a window program: the child gets no standard
// handles (Windows hands them down to a window program only when they are redirected), so it
// can print only by joining this process's console. Wine otherwise passes its console's
// handles to every child, which would hide a program that never joins the console.
//   ConsoleLaunch.exe PROGRAM [ARGUMENT...]   the exit status is the program's
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  std::wstring command;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) command += L' ';
    command += L'"';
    command += argv[i];
    command += L'"';
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;  // with no handles at all
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return 3;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 4;
  GetExitCodeProcess(process.hProcess, &status);
  return static_cast<int>(status);
}
