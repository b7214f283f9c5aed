// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for a program Quillmo.exe starts (the system information tool): it records that
// it was started, and with which command line, in a file beside itself named after it with
// ".started" added, then ends.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 1;
  const std::wstring record = std::wstring(path) + L".started";
  FILE* file = _wfopen(record.c_str(), L"w");
  if (file == nullptr) return 1;
  std::fputws(GetCommandLineW(), file);
  std::fclose(file);
  return 0;
}
