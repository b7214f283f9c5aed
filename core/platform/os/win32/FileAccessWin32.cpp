// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and atomically replacing a whole file on Windows (see platform/FileAccess.h), with
// the W functions and long paths, so any path the user's folder has works.
//
// An existing file is replaced with ReplaceFileW, which keeps the old file's attributes,
// security and owner on the new content; a new one is moved into place with MoveFileExW.
// When ReplaceFileW fails, the old file is in its place or put back there from the backup
// name before the temporary file goes (platform/os/win32/FileReplace.h).
// Either way the content was flushed to the disk first.
//
// The temporary file is opened without sharing while it is written, so no other process can
// delete it then; RemoveLeftoverTemporaries also leaves alone any whose writer still runs.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <atomic>
#include <vector>

#include "platform/FileAccess.h"
#include "platform/os/win32/ErrorMode.h"
#include "platform/os/win32/FileReplace.h"
#include "platform/os/win32/WideText.h"
#include "platform/os/win32/Win32Error.h"
#include "platform/os/win32/WinPath.h"
#include "platform/text/Reasons.h"

namespace platform {

namespace {

[[noreturn]] void Fail(const std::string& path, DWORD error) {
  throw win32::WindowsError(path, error);
}

[[noreturn]] void FailWith(const std::string& path, std::string reason) {
  throw FsError(path, 0, std::move(reason));
}

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }
  bool Close() {
    if (!Valid()) return true;
    bool ok = CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return ok;
  }

 private:
  HANDLE handle_;
};

std::atomic<win32::ReplaceFileFunction> replaceForTests{nullptr};

bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The file a symbolic link at path leads to, in long form; the path itself otherwise.
std::wstring TargetOf(const std::wstring& longPath) {
  DWORD attributes = GetFileAttributesW(longPath.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
    return longPath;
  Handle file(CreateFileW(longPath.c_str(), 0,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, 0, nullptr));
  if (!file.Valid()) return longPath;
  std::wstring target(MAX_PATH, L'\0');
  for (;;) {
    DWORD length =
        GetFinalPathNameByHandleW(file.Get(), target.data(), static_cast<DWORD>(target.size()), 0);
    if (length == 0) return longPath;
    if (length < target.size()) {
      target.resize(length);
      return target;
    }
    target.resize(length + 1);
  }
}

// Whether the process that wrote a leftover may still be writing it: any running process of
// that id, unless it is this one (whose saves leave no temporary file behind, so one with its
// id is an earlier process's).
bool MayStillBeWriting(unsigned long pid) {
  if (pid == GetCurrentProcessId()) return false;
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;  // runs, not ours to see
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running;
}

}  // namespace

std::optional<std::string> ReadFileIfExists(const std::string& path) {
  win32::KeepSystemErrorBoxesAway();  // the settings are read first of all, at the start
  const std::wstring longPath = win32::ExtendedPath(path);
  DWORD attributes = GetFileAttributesW(longPath.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    DWORD error = GetLastError();
    if (IsMissing(error)) return std::nullopt;
    Fail(path, error);
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) FailWith(path, reasons::kIsAFolder);
  Handle file(CreateFileW(longPath.c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.Valid()) {
    DWORD error = GetLastError();
    if (IsMissing(error)) return std::nullopt;
    Fail(path, error);
  }
  if (GetFileType(file.Get()) != FILE_TYPE_DISK) FailWith(path, reasons::kNotARegularFile);
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.Get(), &size)) Fail(path, GetLastError());
  if (size.QuadPart > kMaxWholeFileBytes) FailWith(path, reasons::kTooLargeForSettings);

  std::string bytes;
  char buffer[8192];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr)) Fail(path, GetLastError());
    if (got == 0) break;
    bytes.append(buffer, got);
    if (static_cast<long long>(bytes.size()) > kMaxWholeFileBytes)
      FailWith(path, reasons::kTooLargeForSettings);
  }
  return bytes;
}

void ReplaceFileContents(const std::string& path, std::string_view bytes) {
  const std::wstring target = TargetOf(win32::ExtendedPath(path));

  // The old file must be writable for us to replace it: its read-only attribute is the
  // user's protection, and ReplaceFileW would carry it over anyway.
  bool exists = false;
  DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) FailWith(path, reasons::kIsAFolder);
    if (attributes & FILE_ATTRIBUTE_READONLY) Fail(path, ERROR_ACCESS_DENIED);
    exists = true;
  } else if (!IsMissing(GetLastError())) {
    Fail(path, GetLastError());
  }

  std::wstring temp;
  HANDLE created = INVALID_HANDLE_VALUE;
  for (int attempt = 0; created == INVALID_HANDLE_VALUE; ++attempt) {
    temp = target + L"." + std::to_wstring(GetCurrentProcessId()) + L"." +
           std::to_wstring(attempt) + L".tmp";
    created = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created == INVALID_HANDLE_VALUE &&
        (GetLastError() != ERROR_FILE_EXISTS || attempt >= 100)) {
      Fail(path, GetLastError());
    }
  }
  Handle file(created);
  auto failAndRemoveTemp = [&](DWORD error) {
    file.Close();
    DeleteFileW(temp.c_str());
    Fail(path, error);
  };
  while (!bytes.empty()) {
    DWORD written = 0;
    DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    if (!WriteFile(file.Get(), bytes.data(), chunk, &written, nullptr))
      failAndRemoveTemp(GetLastError());
    bytes.remove_prefix(written);
  }
  if (!FlushFileBuffers(file.Get())) failAndRemoveTemp(GetLastError());
  if (!file.Close()) failAndRemoveTemp(GetLastError());

  if (exists) {
    // With a backup name, a failure leaves the old file either where it was or at that name.
    const std::wstring backup = target + L"." + std::to_wstring(GetCurrentProcessId()) + L".bak";
    win32::ReplaceFileFunction replace = replaceForTests.load();
    const bool replaced =
        replace != nullptr ? replace(target.c_str(), temp.c_str(), backup.c_str()) != 0
                           : ReplaceFileW(target.c_str(), temp.c_str(), backup.c_str(),
                                          REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
    if (replaced) {
      DeleteFileW(backup.c_str());
      return;
    }
    const DWORD error = GetLastError();
    if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
      // The old file is in its place (1175, 1176 with a backup name, and every other error).
      failAndRemoveTemp(error);
    }
    if (GetFileAttributesW(backup.c_str()) != INVALID_FILE_ATTRIBUTES) {
      // Moved away already (1177): it goes back before anything else is given up.
      if (MoveFileExW(backup.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
        failAndRemoveTemp(error);
      // Neither the old file nor the new one is in place: both stay where they are, named.
      throw FsError(path, static_cast<int>(error),
                    win32::WindowsErrorReason(error) + " " +
                        reasons::SettingsKeptAside(win32::Narrow(backup), win32::Narrow(temp)));
    }
    // The old file vanished meanwhile: the new one simply takes its place below.
  }
  if (!MoveFileExW(temp.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    failAndRemoveTemp(GetLastError());
  }
}

void RemoveLeftoverTemporaries(const std::string& path) noexcept {
  try {
    const std::wstring target = TargetOf(win32::ExtendedPath(path));
    const std::size_t slash = target.rfind(L'\\');
    if (slash == std::wstring::npos) return;
    const std::wstring folder = target.substr(0, slash + 1);
    const std::string fileName = win32::Narrow(std::wstring_view(target).substr(slash + 1));

    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return;
    std::vector<std::wstring> leftovers;
    do {
      // Only plain files are ours; a folder or a link of that name stays.
      if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
        continue;
      std::optional<unsigned long> pid =
          LeftoverTemporaryPid(win32::Narrow(found.cFileName), fileName);
      if (pid && !MayStillBeWriting(*pid)) leftovers.push_back(folder + found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    // A file some process still has open without sharing deletion is refused, and stays.
    for (const std::wstring& leftover : leftovers) DeleteFileW(leftover.c_str());
  } catch (...) {
    // Best effort: a folder that cannot be read leaves its leftovers.
  }
}

}  // namespace platform

namespace platform::win32 {

void SetReplaceFileForTests(ReplaceFileFunction replace) { replaceForTests.store(replace); }

}  // namespace platform::win32
