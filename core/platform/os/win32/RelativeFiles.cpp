// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/win32/RelativeFiles.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <winternl.h>

#include <vector>

namespace platform::win32 {

namespace {

using NtCreateFileFn = NTSTATUS(NTAPI*)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK,
                                        PLARGE_INTEGER, ULONG, ULONG, ULONG, ULONG, PVOID, ULONG);
using RtlNtStatusToDosErrorFn = ULONG(NTAPI*)(NTSTATUS);

struct NtCalls {
  NtCreateFileFn createFile = nullptr;
  RtlNtStatusToDosErrorFn toDosError = nullptr;
};

// GetProcAddress's answer, cast through the generic function type the warning accepts.
template <typename F>
F Proc(HMODULE module, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

const NtCalls& Nt() {
  static const NtCalls calls = [] {
    NtCalls found;
    if (HMODULE ntdll = GetModuleHandleW(L"ntdll.dll")) {
      found.createFile = Proc<NtCreateFileFn>(ntdll, "NtCreateFile");
      found.toDosError = Proc<RtlNtStatusToDosErrorFn>(ntdll, "RtlNtStatusToDosError");
    }
    return found;
  }();
  return calls;
}

unsigned long ErrorOf(NTSTATUS status) {
  const NtCalls& nt = Nt();
  return nt.toDosError != nullptr ? nt.toDosError(status) : ERROR_GEN_FAILURE;
}

// The name as the system's counted string; a component is far below its 32,767 limit.
struct Name {
  UNICODE_STRING text{};
  OBJECT_ATTRIBUTES attributes{};
  Name(void* folder, std::wstring_view name) {
    text.Buffer = const_cast<PWSTR>(name.data());
    text.Length = text.MaximumLength = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    // Not OBJ_CASE_INSENSITIVE: the name is the listed spelling, and in a folder that tells
    // cases apart ("A" beside "a") it must open that one and no other.
    InitializeObjectAttributes(&attributes, &text, 0, static_cast<HANDLE>(folder), nullptr);
  }
};

constexpr ULONG kFileOpen = 1;  // FILE_OPEN: an existing entry only

}  // namespace

EntryHandle OpenRelative(void* folder, std::wstring_view name, unsigned long access) {
  const NtCalls& nt = Nt();
  if (nt.createFile == nullptr) return EntryHandle::Refused(ERROR_PROC_NOT_FOUND);
  if (name.size() > 32767) return EntryHandle::Refused(ERROR_FILENAME_EXCED_RANGE);
  Name named(folder, name);
  IO_STATUS_BLOCK io{};
  HANDLE handle = nullptr;
  const NTSTATUS status = nt.createFile(
      &handle, access | FILE_READ_ATTRIBUTES | SYNCHRONIZE, &named.attributes, &io, nullptr, 0,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, kFileOpen,
      FILE_OPEN_REPARSE_POINT | FILE_OPEN_FOR_BACKUP_INTENT | FILE_SYNCHRONOUS_IO_NONALERT, nullptr,
      0);
  if (status < 0) return EntryHandle::Refused(ErrorOf(status));
  return EntryHandle::Adopt(handle);
}

unsigned long ListOpenDirectory(void* folder, const std::function<void(const ListedEntry&)>& each) {
  // Large enough that a folder of many names takes few calls; aligned for the records.
  std::vector<LONGLONG> buffer(64 * 1024 / sizeof(LONGLONG));
  const DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(LONGLONG));
  // The first call starts the listing afresh, whatever the handle was used for before.
  FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;
  for (;;) {
    if (!GetFileInformationByHandleEx(static_cast<HANDLE>(folder), kind, buffer.data(), bytes)) {
      const DWORD error = GetLastError();
      return error == ERROR_NO_MORE_FILES || error == ERROR_FILE_NOT_FOUND ? 0 : error;
    }
    kind = FileIdBothDirectoryInfo;
    const auto* record = reinterpret_cast<const unsigned char*>(buffer.data());
    for (;;) {
      const auto* info = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(record);
      const std::wstring_view name(info->FileName, info->FileNameLength / sizeof(wchar_t));
      if (name != L"." && name != L"..") {
        ListedEntry entry;
        entry.name = name;
        entry.attributes = info->FileAttributes;
        // For a reparse point the listing gives its tag where the extended attributes' size
        // would be.
        entry.reparseTag =
            (info->FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? info->EaSize : 0;
        entry.size = static_cast<std::uint64_t>(info->EndOfFile.QuadPart);
        entry.fileId = static_cast<std::uint64_t>(info->FileId.QuadPart);
        each(entry);
      }
      if (info->NextEntryOffset == 0) break;
      record += info->NextEntryOffset;
    }
  }
}

}  // namespace platform::win32
