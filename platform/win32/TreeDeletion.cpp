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
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/win32/DirectoryListing.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Error.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/WinPath.h"

namespace platform::win32 {

namespace {

struct Entry {
  std::wstring name;
  DWORD attributes;
  bool directory;
  bool link;
};

void ClearReadOnly(const std::wstring& longPath, DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_READONLY) == 0) return;
  DWORD rest = attributes & ~(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
  SetFileAttributesW(longPath.c_str(), rest == 0 ? FILE_ATTRIBUTE_NORMAL : rest);
}

// Removes one name: a file, an empty folder or a link. False with the error kept.
bool RemoveName(const std::string& path, const std::wstring& longPath, DWORD attributes, bool directory,
                std::vector<FsError>& errors) {
  ClearReadOnly(longPath, attributes);
  if (directory ? RemoveDirectoryW(longPath.c_str()) : DeleteFileW(longPath.c_str())) return true;
  DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return true;  // gone already
  errors.push_back(WindowsError(path, error));
  return false;
}

// Removes everything below the folder; true when it is empty now.
bool EmptyFolder(const std::string& path, const std::wstring& longPath, std::vector<FsError>& errors) {
  std::vector<Entry> entries;
  DWORD error = ListDirectory(longPath, [&](const ListedEntry& listed) {
    entries.push_back({std::wstring(listed.name), listed.attributes, listed.IsDirectory(), listed.IsLink()});
  });
  if (error != 0) {
    errors.push_back(WindowsError(path, error));
    return false;
  }
  bool empty = true;
  for (const Entry& entry : entries) {
    const std::string childPath = ChildPath(path, Narrow(entry.name));
    const std::wstring childLong = ChildPath(std::wstring_view(longPath), entry.name);
    if (entry.directory && !entry.link) {
      // A read-only folder may refuse new changes inside it on some file systems: clear first.
      ClearReadOnly(childLong, entry.attributes);
      if (!EmptyFolder(childPath, childLong, errors)) {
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
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) errors.push_back(WindowsError(tidyPath, error));
    return errors;  // gone already: nothing to do
  }
  const bool directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (!directory) {
    errors.emplace_back(tidyPath, ERROR_DIRECTORY, "フォルダではありません。");
    return errors;
  }
  // A folder path that is itself a link loses the link only.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    ClearReadOnly(longPath, attributes);
    if (!EmptyFolder(tidyPath, longPath, errors)) return errors;
  }
  RemoveName(tidyPath, longPath, attributes, true, errors);
  return errors;
}

}  // namespace platform::win32
