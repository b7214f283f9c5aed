// SPDX-License-Identifier: GPL-3.0-or-later
// Forced deletion on Windows, for Win32FileSystem::DeleteFolder.
//
// The tree is listed and taken apart from the leaves up through long paths. A read-only file
// or folder has the attribute cleared just before it is removed (DeleteFileW refuses a
// read-only file, even to an administrator). A reparse point below the folder (junction,
// symbolic link, mount point) is removed as a name only: RemoveDirectoryW on a directory link
// removes the link, never what it points to, and nothing below it is listed. Every failure is
// kept with its path and reason and the deletion goes on with the rest; a folder whose content
// could not all be removed is not attempted itself, so each failure is reported once, where
// it happened.
//
// Before a name is removed, the system is asked where that name really leads (the final path
// of a handle opened on the name itself). Where it leads elsewhere, a removal would act on the
// target, not on the name: Wine shows a Unix symbolic link as the file or folder it points to
// (DeleteFileW then deletes the target file, RemoveDirectoryW an empty target folder). Such a
// name is left alone and reported; its target is never touched.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <vector>

#include "platform/os/win32/DirectoryListing.h"
#include "platform/os/win32/WideText.h"
#include "platform/os/win32/Win32Error.h"
#include "platform/os/win32/Win32FileSystem.h"
#include "platform/os/win32/WinPath.h"
#include "platform/text/Reasons.h"

namespace platform::win32 {

namespace {

// Where the name leads: the path of what a handle opened on the name itself reaches, below
// its volume's root ("\\a\\b"); empty when it cannot be told. (GetFinalPathNameByHandleW
// would do too, but Wine's fails past 260 characters.)
std::wstring FinalPathOf(const std::wstring& longPath, bool directory) {
  DWORD flags = FILE_FLAG_OPEN_REPARSE_POINT | (directory ? FILE_FLAG_BACKUP_SEMANTICS : 0);
  HANDLE handle = CreateFileW(longPath.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  std::vector<unsigned char> buffer(sizeof(FILE_NAME_INFO) + 32768 * sizeof(wchar_t));
  std::wstring path;
  if (GetFileInformationByHandleEx(handle, FileNameInfo, buffer.data(),
                                   static_cast<DWORD>(buffer.size()))) {
    const auto* info = reinterpret_cast<const FILE_NAME_INFO*>(buffer.data());
    path.assign(info->FileName, info->FileNameLength / sizeof(wchar_t));
  }
  CloseHandle(handle);
  return path;
}

bool SameText(std::wstring_view a, std::wstring_view b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// True when removing the name removes that name: it leads to itself, below its folder.
bool LeadsToItself(const std::wstring& folderFinal, std::wstring_view name,
                   const std::wstring& longPath, bool directory) {
  if (folderFinal.empty()) return false;
  std::wstring final = FinalPathOf(longPath, directory);
  return !final.empty() && SameText(final, ChildPath(std::wstring_view(folderFinal), name));
}

struct Entry {
  std::wstring name;
  DWORD attributes;
  bool directory;
  bool link;
};

void ClearReadOnly(const std::wstring& longPath, DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_READONLY) == 0) return;
  DWORD rest = attributes &
               ~(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
  SetFileAttributesW(longPath.c_str(), rest == 0 ? FILE_ATTRIBUTE_NORMAL : rest);
}

// Removes one name: a file, an empty folder or a link. False with the error kept.
bool RemoveName(const std::string& path, const std::wstring& longPath, DWORD attributes,
                bool directory, std::vector<FsError>& errors) {
  ClearReadOnly(longPath, attributes);
  if (directory ? RemoveDirectoryW(longPath.c_str()) : DeleteFileW(longPath.c_str())) return true;
  DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return true;  // gone already
  errors.push_back(WindowsError(path, error));
  return false;
}

// True when the folder may be removed once empty: a folder whose removal the system would
// refuse is never emptied.
bool MayRemove(const std::string& path, const std::wstring& longPath,
               std::vector<FsError>& errors) {
  HANDLE handle = CreateFileW(
      longPath.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) {
      errors.push_back(WindowsError(path, error));
      return false;
    }
    return true;  // anything else shows when it is removed
  }
  CloseHandle(handle);
  return true;
}

// Removes everything below the folder; true when it is empty now.
bool EmptyFolder(const std::string& path, const std::wstring& longPath,
                 std::vector<FsError>& errors) {
  const std::wstring folderFinal = FinalPathOf(longPath, true);
  std::vector<Entry> entries;
  DWORD error = ListDirectory(longPath, [&](const ListedEntry& listed) {
    entries.push_back(
        {std::wstring(listed.name), listed.attributes, listed.IsDirectory(), listed.IsLink()});
  });
  if (error != 0) {
    errors.push_back(WindowsError(path, error));
    return false;
  }
  bool empty = true;
  for (const Entry& entry : entries) {
    const std::string childPath = ChildPath(path, Narrow(entry.name));
    const std::wstring childLong = ChildPath(std::wstring_view(longPath), entry.name);
    if (!LeadsToItself(folderFinal, entry.name, childLong, entry.directory)) {
      errors.emplace_back(childPath, 0, reasons::kLinkLeadsElsewhere);
      empty = false;
      continue;
    }
    if (entry.directory && !entry.link) {
      // A read-only folder may refuse new changes inside it on some file systems: clear first.
      ClearReadOnly(childLong, entry.attributes);
      if (!MayRemove(childPath, childLong, errors) || !EmptyFolder(childPath, childLong, errors)) {
        empty = false;
        continue;
      }
    }
    if (!RemoveName(childPath, childLong, entry.attributes, entry.directory, errors)) empty = false;
  }
  return empty;
}

}  // namespace

std::vector<FsError> DeleteTree(const std::string& tidyPath) {
  std::vector<FsError> errors;
  const std::wstring longPath = ExtendedPath(tidyPath);
  DWORD attributes = GetFileAttributesW(longPath.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
      errors.push_back(WindowsError(tidyPath, error));
    return errors;  // gone already: nothing to do
  }
  const bool directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (!directory) {
    errors.emplace_back(tidyPath, ERROR_DIRECTORY, reasons::kNotAFolder);
    return errors;
  }
  // A folder path that is itself a link loses the link only, where the system can remove the
  // link alone.
  const std::size_t separator = longPath.rfind(L'\\');
  std::wstring parent =
      separator == std::wstring::npos ? std::wstring() : longPath.substr(0, separator);
  if (!parent.empty() && parent.back() == L':') parent += L'\\';  // the parent is a drive's root
  if (parent.empty() ||
      !LeadsToItself(FinalPathOf(parent, true), std::wstring_view(longPath).substr(separator + 1),
                     longPath, true)) {
    errors.emplace_back(tidyPath, 0, reasons::kLinkLeadsElsewhere);
    return errors;
  }
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    ClearReadOnly(longPath, attributes);
    if (!MayRemove(tidyPath, longPath, errors) || !EmptyFolder(tidyPath, longPath, errors))
      return errors;
  }
  RemoveName(tidyPath, longPath, attributes, true, errors);
  return errors;
}

}  // namespace platform::win32
