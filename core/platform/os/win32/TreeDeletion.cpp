// SPDX-License-Identifier: GPL-3.0-or-later
// Forced deletion on Windows, for Win32FileSystem::DeleteFolder.
//
// The tree is walked without recursion: a stack of folders being emptied, each with its
// listing and the identity (volume and file ID) of the folder that was listed, so any depth
// costs heap, not the thread's stack. A folder's handle is let go while it is listed (the
// listing opens the folder without sharing its deletion) and while its content goes; for its
// own removal it is opened again and checked to be the same folder, so no handle is held per
// level and nothing that took its place meanwhile is removed. Every name is opened as itself
// (FILE_FLAG_OPEN_REPARSE_POINT: a link, junction or cloud placeholder is never followed or
// hydrated) and removed through that handle: POSIX delete semantics where the system has them,
// so the name goes at once even while another program holds the file. After each removal the
// name is looked up again; a name that is still there is retried once and then reported,
// never counted as deleted. A read-only file or folder has the attribute cleared on the
// handle only where its removal is refused for it (POSIX semantics ignore it where the system
// has them), and put back when it stays; a folder whose content could not all go is never
// touched, so it keeps its attributes as they were.
//
// Only name-surrogate reparse points (junctions, symbolic links, mount points, WSL links) are
// links: they are removed as a name, nothing below them is listed. A folder with any other
// reparse tag (cloud files, ProjFS) is a folder like any other.
//
// Before a name is removed, the system is asked where that name really leads (the final path
// of a handle opened on the name itself). Where it leads elsewhere, a removal would act on the
// target, not on the name: Wine shows a Unix symbolic link as the file or folder it points to.
// Such a name is left alone and reported; its target is never touched. A folder whose content
// could not all be removed is not attempted itself, so each failure is reported once.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "platform/os/win32/DirectoryListing.h"
#include "platform/os/win32/ListedIdentity.h"
#include "platform/os/win32/WideText.h"
#include "platform/os/win32/Win32Error.h"
#include "platform/os/win32/Win32FileSystem.h"
#include "platform/os/win32/WinPath.h"
#include "platform/text/Reasons.h"

namespace platform::win32 {

namespace {

std::atomic<void (*)(const std::wstring&)> afterMarkHook{nullptr};

// Where the name leads: the path of what a handle on the name itself reaches, below its
// volume's root ("\\a\\b"); empty when it cannot be told. (GetFinalPathNameByHandleW would do
// too, but Wine's fails past 260 characters.)
std::wstring FinalPathOf(HANDLE handle) {
  std::vector<unsigned char> buffer(sizeof(FILE_NAME_INFO) + 32768 * sizeof(wchar_t));
  if (!GetFileInformationByHandleEx(handle, FileNameInfo, buffer.data(),
                                    static_cast<DWORD>(buffer.size())))
    return {};
  const auto* info = reinterpret_cast<const FILE_NAME_INFO*>(buffer.data());
  return std::wstring(info->FileName, info->FileNameLength / sizeof(wchar_t));
}

bool SameText(std::wstring_view a, std::wstring_view b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

std::wstring_view Trimmed(std::wstring_view name) {
  while (!name.empty() && (name.back() == L'.' || name.back() == L' ')) name.remove_suffix(1);
  return name;
}

// The same path, component by component; a component may differ by trailing dots and spaces,
// which the names the system reports can lose (Wine reports "foo." opened by its exact name
// as "foo", and "..." not at all, and so the paths below them). The handles themselves were
// opened by exact names.
bool SamePath(std::wstring_view a, std::wstring_view b) {
  for (;;) {
    const std::size_t ea = std::min(a.find(L'\\'), a.size());
    const std::size_t eb = std::min(b.find(L'\\'), b.size());
    const std::wstring_view ca = a.substr(0, ea), cb = b.substr(0, eb);
    if (!SameText(ca, cb) && !SameText(Trimmed(ca), Trimmed(cb))) {
      // A name of dots only may be missing from the other path altogether.
      if (Trimmed(ca).empty() && ea < a.size() && !ca.empty()) {
        a.remove_prefix(ea + 1);
        continue;
      }
      if (Trimmed(cb).empty() && eb < b.size() && !cb.empty()) {
        b.remove_prefix(eb + 1);
        continue;
      }
      return false;
    }
    if (ea == a.size() || eb == b.size()) return ea == a.size() && eb == b.size();
    a.remove_prefix(ea + 1);
    b.remove_prefix(eb + 1);
  }
}

// True when removing the name removes that name: it leads to itself, below its folder.
bool LeadsToItself(const std::wstring& folderFinal, std::wstring_view name, HANDLE handle) {
  if (folderFinal.empty()) return false;
  const std::wstring final = FinalPathOf(handle);
  return !final.empty() && SamePath(final, ChildPath(std::wstring_view(folderFinal), name));
}

bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Opens the name for its removal: with the right to delete and to clear its read-only bit,
// else (a folder whose attributes may not be written) with the right to delete alone.
EntryHandle OpenForRemoval(const std::wstring& longPath) {
  EntryHandle handle(longPath, DELETE | FILE_WRITE_ATTRIBUTES);
  if (!handle.Valid() && handle.Error() == ERROR_ACCESS_DENIED)
    handle = EntryHandle(longPath, DELETE);
  return handle;
}

// True when nothing answers to the name any more.
bool NameGone(const std::wstring& longPath) {
  if (GetFileAttributesW(longPath.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  return IsMissing(GetLastError());
}

// Removes the opened name (a file, an empty folder or a link); false with the error kept.
// The handle is closed by it. The read-only bit, cleared for the removal, is put back when
// the name stays.
bool RemoveOpened(const std::string& path, const std::wstring& longPath, EntryHandle& handle,
                  DWORD attributes, std::vector<FsError>& errors) {
  const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  // What the entry's attributes are written back as: the bits only the system sets left out.
  const DWORD kept = AttributesToWrite(attributes, static_cast<int>(attributes & 7));
  bool cleared = false;
  auto restore = [&] {
    if (cleared && handle.Valid()) handle.SetAttributes(kept);
  };
  for (int attempt = 0;; ++attempt) {
    bool posix = false;
    DWORD error = handle.MarkForDeletion(posix);
    if (error == ERROR_ACCESS_DENIED && readOnly && !cleared) {
      // Without POSIX semantics that ignore it, a read-only file refuses its deletion.
      cleared = handle.SetAttributes(kept & ~FILE_ATTRIBUTE_READONLY) == 0;
      if (cleared) error = handle.MarkForDeletion(posix);
    }
    if (error != 0) {
      restore();
      handle.Close();
      if (IsMissing(error)) return true;  // gone already
      errors.push_back(WindowsError(path, error));
      return false;
    }
    if (auto hook = afterMarkHook.load()) hook(longPath);
    handle.Close();
    if (NameGone(longPath)) return true;
    // Still there: a deletion pending behind another program's handle, or a removal the system
    // claimed and did not do. Once more, then it is reported as it is.
    if (attempt > 0) {
      errors.emplace_back(path, 0, reasons::kStillThereAfterRemoval);
      return false;
    }
    Sleep(50);
    handle = OpenForRemoval(longPath);
    if (!handle.Valid()) {
      if (IsMissing(handle.Error())) return true;
      errors.emplace_back(path, 0, reasons::kStillThereAfterRemoval);
      return false;
    }
    cleared = false;
  }
}

struct Entry {
  std::wstring name;
  DWORD attributes;
  bool directory;
  bool link;
};

// A folder being emptied.
struct Frame {
  std::string path;
  std::wstring longPath;
  EntryHandle handle;  // open only while the folder is opened, and for its removal
  FolderIdentity identity;
  DWORD attributes = 0;
  std::wstring final;
  std::vector<Entry> entries;
  std::size_t next = 0;
  bool empty = true;
};

// Lists the frame's folder; false with the error kept. Its read-only bit stays: it keeps
// nothing inside from going, and is cleared only for the folder's own removal, once empty.
bool Open(Frame& frame, std::vector<FsError>& errors) {
  frame.final = FinalPathOf(static_cast<HANDLE>(frame.handle.Get()));
  frame.handle.Close();
  DWORD error = ListDirectory(frame.longPath, [&](const ListedEntry& listed) {
    frame.entries.push_back(
        {std::wstring(listed.name), listed.attributes, listed.IsDirectory(), listed.IsLink()});
  });
  if (error != 0) {
    errors.push_back(WindowsError(frame.path, error));
    return false;
  }
  return true;
}

// The frame's folder, opened again when its handle was let go; checked to be the same.
bool Reopen(Frame& frame, std::vector<FsError>& errors) {
  if (frame.handle.Valid()) return true;
  frame.handle = OpenForRemoval(frame.longPath);
  FolderIdentity now;
  if (!frame.handle.Valid() || frame.handle.Identity(now) != 0 || !now.Same(frame.identity)) {
    frame.handle.Close();
    errors.emplace_back(frame.path, 0, reasons::kMovedWhileDeleting);
    return false;
  }
  return true;
}

std::vector<FsError> DeleteFrom(const std::string& tidyPath, const std::wstring& longPath,
                                EntryHandle top, const std::wstring& parentFinal) {
  std::vector<FsError> errors;
  unsigned long error = 0;
  const DWORD attributes = top.Attributes(error);
  if (error != 0) return {WindowsError(tidyPath, error)};
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    return {FsError(tidyPath, ERROR_DIRECTORY, reasons::kNotAFolder)};
  const std::size_t separator = longPath.rfind(L'\\');
  if (!LeadsToItself(parentFinal, std::wstring_view(longPath).substr(separator + 1),
                     static_cast<HANDLE>(top.Get())))
    return {FsError(tidyPath, 0, reasons::kLinkLeadsElsewhere)};
  // A folder path that is itself a link loses the link only.
  if (IsNameSurrogate(attributes, ReparseTagOf(top.Get()))) {
    RemoveOpened(tidyPath, longPath, top, attributes, errors);
    return errors;
  }

  std::vector<std::unique_ptr<Frame>> stack;
  auto push = [&](std::string path, std::wstring wide, EntryHandle handle, DWORD attrs) {
    auto frame = std::make_unique<Frame>();
    frame->path = std::move(path);
    frame->longPath = std::move(wide);
    frame->handle = std::move(handle);
    frame->attributes = attrs;
    frame->handle.Identity(frame->identity);
    const bool listed = Open(*frame, errors);
    frame->empty = listed;
    if (!listed) frame->next = frame->entries.size();
    stack.push_back(std::move(frame));
  };
  push(tidyPath, longPath, std::move(top), attributes);

  while (!stack.empty()) {
    Frame& frame = *stack.back();
    if (frame.next < frame.entries.size()) {
      const Entry& entry = frame.entries[frame.next++];
      const std::string childPath = ChildPath(frame.path, Narrow(entry.name));
      const std::wstring childLong = ChildPath(std::wstring_view(frame.longPath), entry.name);
      EntryHandle child = OpenForRemoval(childLong);
      if (!child.Valid()) {
        if (IsMissing(child.Error())) continue;  // gone meanwhile
        errors.push_back(WindowsError(childPath, child.Error()));
        frame.empty = false;
        continue;
      }
      if (!LeadsToItself(frame.final, entry.name, static_cast<HANDLE>(child.Get()))) {
        errors.emplace_back(childPath, 0, reasons::kLinkLeadsElsewhere);
        frame.empty = false;
        continue;
      }
      if (entry.directory && !entry.link) {
        push(childPath, childLong, std::move(child), entry.attributes);
        continue;
      }
      if (!RemoveOpened(childPath, childLong, child, entry.attributes, errors)) frame.empty = false;
      continue;
    }
    // Everything below has been tried: the folder goes if it is empty, else it stays as it was.
    std::unique_ptr<Frame> done = std::move(stack.back());
    stack.pop_back();
    bool removed = false;
    if (done->empty && Reopen(*done, errors)) {
      removed = RemoveOpened(done->path, done->longPath, done->handle, done->attributes, errors);
    }
    if (!removed && !stack.empty()) stack.back()->empty = false;
  }
  return errors;
}

}  // namespace

void SetAfterMarkForDeletionHook(void (*hook)(const std::wstring& longPath)) {
  afterMarkHook.store(hook);
}

std::vector<FsError> DeleteTree(const std::string& tidyPath, EntryHandle top) {
  const std::wstring longPath = ExtendedPath(tidyPath);
  if (!top.Valid()) {
    top = OpenForRemoval(longPath);
    if (!top.Valid()) {
      if (IsMissing(top.Error())) return {};  // gone already: nothing to do
      return {WindowsError(tidyPath, top.Error())};
    }
  }
  const std::size_t separator = longPath.rfind(L'\\');
  std::wstring parent =
      separator == std::wstring::npos ? std::wstring() : longPath.substr(0, separator);
  if (!parent.empty() && parent.back() == L':') parent += L'\\';  // the parent is a drive's root
  std::wstring parentFinal;
  if (!parent.empty()) {
    EntryHandle parentHandle(parent, 0);
    if (parentHandle.Valid()) parentFinal = FinalPathOf(static_cast<HANDLE>(parentHandle.Get()));
  }
  return DeleteFrom(tidyPath, longPath, std::move(top), parentFinal);
}

}  // namespace platform::win32
