// SPDX-License-Identifier: GPL-3.0-or-later
// Forced deletion on Windows, for Win32FileSystem::DeleteFolder.
//
// The tree is walked without recursion: a stack of folders being emptied, each with its
// listing, its name in its parent and the identity (volume and file ID) of the folder first
// opened there, so any depth costs heap, not the thread's stack. The chosen folder is reached
// by its path; everything below it by handle: each name is opened relative to its folder's
// open handle (one component, however deep: a path would stop at 32,767 characters, and
// under Wine at the Unix 4,096-byte limit, and Wine walks a path whole for every open),
// listed through its own handle, and removed through its handle. Only a window of the
// deepest levels and an anchor every so many levels keep their handles (HandleWindow.h);
// a level whose handle was let go is opened again from the nearest kept one above, by the
// recorded names, and checked to be the folder first opened there, so nothing that took its
// place meanwhile is entered or removed. A folder entered is checked against its listing
// too: the file ID the listing gave, a folder and not a link on the handle itself.
//
// Every name is opened as itself (FILE_OPEN_REPARSE_POINT: a link, junction or cloud
// placeholder is never followed or hydrated) and removed through that handle: POSIX delete
// semantics where the system has them, so the name goes at once even while another program
// holds the file. After each removal the name is looked up again in its folder; a name that
// is still there is retried once and then reported, never counted as deleted. A read-only
// file or folder has the attribute cleared on the handle only where its removal is refused
// for it (POSIX semantics ignore it where the system has them), and put back when it stays;
// a folder whose content could not all go is never touched, so it keeps its attributes as
// they were.
//
// Only name-surrogate reparse points (junctions, symbolic links, mount points, WSL links) are
// links: they are removed as a name, nothing below them is listed. A folder with any other
// reparse tag (cloud files, ProjFS) is a folder like any other.
//
// Before a file or a link is removed, the system is asked where that name really leads (the
// final path of the handle opened on the name itself). Where it leads elsewhere, a removal
// would act on the target, not on the name: Wine shows a Unix symbolic link as the file or
// folder it points to. Such a name is left alone and reported; its target is never touched.
// (A folder entered needs no path for it: the listing's file ID is the folder's own, not a
// target's.) A folder whose content could not all be removed is not attempted itself, so each
// failure is reported once.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/os/win32/DirectoryListing.h"
#include "platform/os/win32/HandleWindow.h"
#include "platform/os/win32/ListedIdentity.h"
#include "platform/os/win32/RelativeFiles.h"
#include "platform/os/win32/WideText.h"
#include "platform/os/win32/Win32Error.h"
#include "platform/os/win32/Win32FileSystem.h"
#include "platform/os/win32/WinPath.h"
#include "platform/text/Reasons.h"

namespace platform::win32 {

namespace {

std::atomic<void (*)(const std::wstring&)> afterMarkHook{nullptr};

// Where the name leads: the path of what a handle on the name itself reaches, below its
// volume's root ("\\a\\b"); empty with the error when it cannot be told.
// (GetFinalPathNameByHandleW would do too, but Wine's fails past 260 characters.)
std::wstring FinalPathOf(HANDLE handle, DWORD& error) {
  std::vector<unsigned char> buffer(sizeof(FILE_NAME_INFO) + 32768 * sizeof(wchar_t));
  for (;;) {
    if (GetFileInformationByHandleEx(handle, FileNameInfo, buffer.data(),
                                     static_cast<DWORD>(buffer.size()))) {
      error = 0;
      const auto* info = reinterpret_cast<const FILE_NAME_INFO*>(buffer.data());
      return std::wstring(info->FileName, info->FileNameLength / sizeof(wchar_t));
    }
    error = GetLastError();
    const auto* info = reinterpret_cast<const FILE_NAME_INFO*>(buffer.data());
    // A path below a folder reached by handle may be longer than any path the system takes.
    const std::size_t needed = sizeof(FILE_NAME_INFO) + info->FileNameLength;
    if (error != ERROR_MORE_DATA || needed <= buffer.size()) return {};
    buffer.assign(needed, 0);
  }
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
// `error` is set when the system cannot tell where it leads.
bool LeadsToItself(const std::wstring& folderFinal, std::wstring_view name, HANDLE handle,
                   DWORD& error) {
  if (folderFinal.empty()) return false;
  const std::wstring final = FinalPathOf(handle, error);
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

// The same, for a name in the folder open as `folder`; `more` is asked for besides (listing,
// for a folder to be emptied).
EntryHandle OpenForRemovalIn(void* folder, std::wstring_view name, DWORD more = 0) {
  EntryHandle handle = OpenRelative(folder, name, DELETE | FILE_WRITE_ATTRIBUTES | more);
  if (!handle.Valid() && handle.Error() == ERROR_ACCESS_DENIED)
    handle = OpenRelative(folder, name, DELETE | more);
  return handle;
}

// What marking a name for deletion came to. The handle is closed either way.
enum class Marked { kMarked, kGone, kRefused };

// Marks the opened name (a file, an empty folder or a link) for deletion and closes it; the
// refusal is kept in `errors`. The read-only bit, cleared for the mark, is put back when the
// mark is refused.
Marked MarkAndClose(const std::function<std::string()>& path,
                    const std::function<std::wstring()>& longPath, EntryHandle& handle,
                    DWORD attributes, std::vector<FsError>& errors) {
  const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  // What the entry's attributes are written back as: the bits only the system sets left out.
  const DWORD kept = AttributesToWrite(attributes, static_cast<int>(attributes & 7));
  bool cleared = false;
  bool posix = false;
  DWORD error = handle.MarkForDeletion(posix);
  if (error == ERROR_ACCESS_DENIED && readOnly) {
    // Without POSIX semantics that ignore it, a read-only file refuses its deletion.
    cleared = handle.SetAttributes(kept & ~FILE_ATTRIBUTE_READONLY) == 0;
    if (cleared) error = handle.MarkForDeletion(posix);
  }
  if (error != 0) {
    if (cleared) handle.SetAttributes(kept);
    handle.Close();
    if (IsMissing(error)) return Marked::kGone;
    errors.push_back(WindowsError(path(), error));
    return Marked::kRefused;
  }
  if (auto hook = afterMarkHook.load()) hook(longPath());
  handle.Close();
  return Marked::kMarked;
}

// True when nothing answers to the name any more.
bool NameGone(const std::wstring& longPath) {
  if (GetFileAttributesW(longPath.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  return IsMissing(GetLastError());
}

// Removes the opened name, reached by its path (the chosen folder, or the link it is); false
// with the error kept. After the mark the name is looked up again; still there, it is tried
// once more, if it is still the same file, and then reported.
bool RemoveByPath(const std::string& path, const std::wstring& longPath, EntryHandle& handle,
                  DWORD attributes, std::vector<FsError>& errors) {
  FolderIdentity identity;
  handle.Identity(identity);
  for (int attempt = 0;; ++attempt) {
    const Marked marked =
        MarkAndClose([&] { return path; }, [&] { return longPath; }, handle, attributes, errors);
    if (marked != Marked::kMarked) return marked == Marked::kGone;
    if (NameGone(longPath)) return true;
    // Still there: a deletion pending behind another program's handle, or a removal the system
    // claimed and did not do. Once more, then it is reported as it is.
    if (attempt > 0) break;
    Sleep(50);
    handle = OpenForRemoval(longPath);
    FolderIdentity now;
    if (!handle.Valid() && IsMissing(handle.Error())) return true;
    if (!handle.Valid() || handle.Identity(now) != 0 || !now.Same(identity)) break;
  }
  handle.Close();
  errors.emplace_back(path, 0, reasons::kStillThereAfterRemoval);
  return false;
}

struct Entry {
  std::wstring name;
  DWORD attributes;
  std::uint64_t fileId;
  bool directory;
  bool link;
};

// A folder being emptied, one level of the descent. Its path is not kept (that would cost
// the depth for every level): it is told from the names on the stack when an error needs it.
struct Frame {
  std::wstring name;   // in its parent; empty for the chosen folder
  EntryHandle handle;  // open while the level is in the window or an anchor (HandleWindow.h)
  FolderIdentity identity;
  DWORD attributes = 0;
  std::wstring final;  // where the folder leads, told only while a file or link in it is checked
  std::vector<Entry> entries;
  std::size_t next = 0;
  bool empty = true;
  bool lost = false;  // could not be reached again: nothing more is tried in it or above it
  // Names in the folder marked for deletion, checked to be gone from its listing before the
  // folder itself is removed: a mark the system took may still leave the name there.
  struct Claim {
    std::wstring name;
    FolderIdentity identity;
    DWORD attributes;
  };
  std::vector<Claim> claims;
};

// What a folder to be emptied is opened with besides the rights to remove it: the right to
// list it through that handle.
constexpr DWORD kFolderAccess = FILE_LIST_DIRECTORY;

// True when what the handle shows is what the listing gave: the same file ID (where both
// tell one: a listing's ID may be 0, and a file system with 128-bit IDs gives only part of
// one there) and, for a folder to be entered, a folder that is no link.
bool MatchesListing(const Entry& entry, const EntryHandle& handle, FolderIdentity& identity) {
  if (handle.Identity(identity) == 0 && entry.fileId != 0 && entry.fileId != ~std::uint64_t{0} &&
      identity.fileHigh == 0 && identity.fileLow != entry.fileId)
    return false;
  if (!entry.directory || entry.link) return true;
  unsigned long error = 0;
  const DWORD attributes = handle.Attributes(error);
  return error == 0 && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
         !IsNameSurrogate(attributes, ReparseTagOf(handle.Get()));
}

class TreeDeletion {
 public:
  TreeDeletion(std::string tidyPath, std::wstring longPath)
      : tidyPath_(std::move(tidyPath)), longPath_(std::move(longPath)) {}

  std::vector<FsError> Run(EntryHandle top, const std::wstring& parentFinal);

 private:
  std::string PathOf(std::size_t level, std::wstring_view child = {}) const;
  std::wstring LongPathOf(std::size_t level, std::wstring_view child = {}) const;
  Marked Mark(std::size_t level, const std::wstring& name, EntryHandle& handle,
              const FolderIdentity& identity, DWORD attributes);
  void CheckClaims(std::size_t level);
  void Push(std::wstring name, EntryHandle handle, const FolderIdentity& identity,
            DWORD attributes);
  bool Reach(std::size_t level);
  void Next(Frame& frame, std::size_t level);
  void Finish();

  std::string tidyPath_;
  std::wstring longPath_;
  std::vector<std::unique_ptr<Frame>> stack_;
  std::vector<FsError> errors_;
};

namespace {

// Appends one name to a path, with one separator (none doubled after a root): linear in the
// path, which at 20,000 levels is long.
template <typename Text, typename View>
void Append(Text& path, View name) {
  if (!path.empty() && path.back() != '\\') path += '\\';
  path += name;
}

}  // namespace

std::string TreeDeletion::PathOf(std::size_t level, std::wstring_view child) const {
  std::string path = tidyPath_;
  for (std::size_t i = 1; i <= level; ++i) Append(path, Narrow(stack_[i]->name));
  if (!child.empty()) Append(path, Narrow(child));
  return path;
}

std::wstring TreeDeletion::LongPathOf(std::size_t level, std::wstring_view child) const {
  std::wstring path = longPath_;
  for (std::size_t i = 1; i <= level; ++i) Append(path, std::wstring_view(stack_[i]->name));
  if (!child.empty()) Append(path, child);
  return path;
}

// Marks the name in the folder at `level`, opened as `handle`, for deletion; a mark taken is
// kept as a claim to check against the folder's listing.
Marked TreeDeletion::Mark(std::size_t level, const std::wstring& name, EntryHandle& handle,
                          const FolderIdentity& identity, DWORD attributes) {
  const Marked marked =
      MarkAndClose([&] { return PathOf(level, name); }, [&] { return LongPathOf(level, name); },
                   handle, attributes, errors_);
  if (marked == Marked::kMarked) stack_[level]->claims.push_back({name, identity, attributes});
  return marked;
}

// The names marked for deletion in the folder at `level`, looked for in its listing (through
// its handle: one listing for all its names, at any depth). One still there is marked once
// more, if it is still the same file, and then reported; the folder then stays.
void TreeDeletion::CheckClaims(std::size_t level) {
  Frame& frame = *stack_[level];
  for (int attempt = 0; !frame.claims.empty(); ++attempt) {
    if (!Reach(level)) return;
    std::unordered_set<std::wstring> listed;
    const DWORD error = ListOpenDirectory(
        frame.handle.Get(), [&](const ListedEntry& entry) { listed.emplace(entry.name); });
    if (error != 0) {
      // What went cannot be told: the folder stays, with the reason.
      errors_.push_back(WindowsError(PathOf(level), error));
      frame.claims.clear();
      frame.empty = false;
      return;
    }
    std::vector<Frame::Claim> staying;
    for (Frame::Claim& claim : frame.claims) {
      if (listed.count(claim.name) != 0) staying.push_back(std::move(claim));
    }
    frame.claims.clear();
    if (staying.empty()) return;
    if (attempt > 0) {
      for (const Frame::Claim& claim : staying)
        errors_.emplace_back(PathOf(level, claim.name), 0, reasons::kStillThereAfterRemoval);
      frame.empty = false;
      return;
    }
    // Still there: a deletion pending behind another program's handle, or a removal the system
    // claimed and did not do. Once more, then it is reported as it is.
    Sleep(50);
    for (const Frame::Claim& claim : staying) {
      EntryHandle handle = OpenForRemovalIn(frame.handle.Get(), claim.name);
      FolderIdentity now;
      if (!handle.Valid() && IsMissing(handle.Error())) continue;
      if (!handle.Valid() || handle.Identity(now) != 0 || !now.Same(claim.identity)) {
        // Not the file marked any more: whatever took the name is not ours to remove.
        errors_.emplace_back(PathOf(level, claim.name), 0, reasons::kStillThereAfterRemoval);
        frame.empty = false;
        continue;
      }
      if (Mark(level, claim.name, handle, claim.identity, claim.attributes) == Marked::kRefused)
        frame.empty = false;
    }
  }
}

// Lists the folder just opened and puts it on the stack. Its read-only bit stays: it keeps
// nothing inside from going, and is cleared only for the folder's own removal, once empty.
void TreeDeletion::Push(std::wstring name, EntryHandle handle, const FolderIdentity& identity,
                        DWORD attributes) {
  auto frame = std::make_unique<Frame>();
  frame->name = std::move(name);
  frame->handle = std::move(handle);
  frame->identity = identity;
  frame->attributes = attributes;
  const DWORD error = ListOpenDirectory(frame->handle.Get(), [&](const ListedEntry& listed) {
    frame->entries.push_back({std::wstring(listed.name), listed.attributes, listed.fileId,
                              listed.IsDirectory(), listed.IsLink()});
  });
  if (error != 0) {
    stack_.push_back(std::move(frame));
    errors_.push_back(WindowsError(PathOf(stack_.size() - 1), error));
    stack_.back()->empty = false;
    stack_.back()->next = stack_.back()->entries.size();
  } else {
    stack_.push_back(std::move(frame));
  }
  const std::size_t level = stack_.size() - 1;
  const std::size_t letGo = LevelLetGoAfterPush(level);
  if (letGo != level) stack_[letGo]->handle.Close();
}

// Makes sure the folder at `level` is open: where its handle was let go, the levels from the
// nearest open one above down to it are opened again by their names, each checked to be the
// folder first opened there. False when one is not: it is reported, and it and everything
// below it on the stack are given up.
bool TreeDeletion::Reach(std::size_t level) {
  if (stack_[level]->lost) return false;
  if (stack_[level]->handle.Valid()) return true;
  std::size_t open = level;
  while (open > ReopenFromLevel(level) && !stack_[open]->handle.Valid()) --open;
  for (std::size_t i = open + 1; i <= level; ++i) {
    Frame& frame = *stack_[i];
    if (frame.handle.Valid()) continue;
    frame.handle = OpenForRemovalIn(stack_[i - 1]->handle.Get(), frame.name, kFolderAccess);
    FolderIdentity now;
    if (!frame.handle.Valid() || frame.handle.Identity(now) != 0 || !now.Same(frame.identity)) {
      frame.handle.Close();
      errors_.emplace_back(PathOf(i), 0, reasons::kMovedWhileDeleting);
      for (std::size_t j = i; j < stack_.size(); ++j) stack_[j]->lost = true;
      return false;
    }
  }
  return true;
}

// Tries the next entry of the folder at the top of the stack.
void TreeDeletion::Next(Frame& frame, std::size_t level) {
  const Entry& entry = frame.entries[frame.next++];
  const bool enter = entry.directory && !entry.link;
  EntryHandle child = OpenForRemovalIn(frame.handle.Get(), entry.name, enter ? kFolderAccess : 0);
  if (!child.Valid()) {
    if (IsMissing(child.Error())) return;  // gone meanwhile
    errors_.push_back(WindowsError(PathOf(level, entry.name), child.Error()));
    frame.empty = false;
    return;
  }
  FolderIdentity identity;
  if (!MatchesListing(entry, child, identity)) {
    errors_.emplace_back(PathOf(level, entry.name), 0, reasons::kMovedWhileDeleting);
    frame.empty = false;
    return;
  }
  if (enter) {
    frame.final.clear();  // told again when needed: one such path at a time is kept
    Push(entry.name, std::move(child), identity, entry.attributes);
    return;
  }
  DWORD error = 0;
  if (frame.final.empty())
    frame.final = FinalPathOf(static_cast<HANDLE>(frame.handle.Get()), error);
  if (!LeadsToItself(frame.final, entry.name, static_cast<HANDLE>(child.Get()), error)) {
    if (error != 0)
      errors_.push_back(WindowsError(PathOf(level, entry.name), error));
    else
      errors_.emplace_back(PathOf(level, entry.name), 0, reasons::kLinkLeadsElsewhere);
    frame.empty = false;
    return;
  }
  if (Mark(level, entry.name, child, identity, entry.attributes) == Marked::kRefused)
    frame.empty = false;
}

// The folder at the top of the stack has had everything below it tried: it goes if it is
// empty, else it stays as it was.
void TreeDeletion::Finish() {
  const std::size_t level = stack_.size() - 1;
  Frame& done = *stack_[level];
  if (!done.lost) CheckClaims(level);
  bool removed = false;
  if (level == 0) {
    if (done.empty && !done.lost)
      removed = RemoveByPath(tidyPath_, longPath_, done.handle, done.attributes, errors_);
  } else if (done.empty && !done.lost && Reach(level - 1) && Reach(level)) {
    // Removed for now: its parent's listing tells, with the parent's other names.
    removed =
        Mark(level - 1, done.name, done.handle, done.identity, done.attributes) != Marked::kRefused;
  }
  stack_.pop_back();
  if (!removed && !stack_.empty()) stack_.back()->empty = false;
}

std::vector<FsError> TreeDeletion::Run(EntryHandle top, const std::wstring& parentFinal) {
  unsigned long error = 0;
  const DWORD attributes = top.Attributes(error);
  if (error != 0) return {WindowsError(tidyPath_, error)};
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    return {FsError(tidyPath_, ERROR_DIRECTORY, reasons::kNotAFolder)};
  const std::size_t separator = longPath_.rfind(L'\\');
  if (!LeadsToItself(parentFinal, std::wstring_view(longPath_).substr(separator + 1),
                     static_cast<HANDLE>(top.Get()), error))
    return {FsError(tidyPath_, 0, reasons::kLinkLeadsElsewhere)};
  // A folder path that is itself a link loses the link only.
  if (IsNameSurrogate(attributes, ReparseTagOf(top.Get()))) {
    RemoveByPath(tidyPath_, longPath_, top, attributes, errors_);
    return errors_;
  }
  // The handle the chosen folder came with may not list it: one that does, checked to be the
  // same folder while the first is still held.
  FolderIdentity identity;
  if (DWORD idError = top.Identity(identity); idError != 0)
    return {WindowsError(tidyPath_, idError)};
  EntryHandle listing(longPath_, DELETE | FILE_WRITE_ATTRIBUTES | kFolderAccess);
  if (!listing.Valid() && listing.Error() == ERROR_ACCESS_DENIED)
    listing = EntryHandle(longPath_, DELETE | kFolderAccess);
  FolderIdentity now;
  if (!listing.Valid()) return {WindowsError(tidyPath_, listing.Error())};
  if (listing.Identity(now) != 0 || !now.Same(identity))
    return {FsError(tidyPath_, 0, reasons::kMovedWhileDeleting)};
  top.Close();
  Push(std::wstring(), std::move(listing), identity, attributes);

  while (!stack_.empty()) {
    const std::size_t level = stack_.size() - 1;
    Frame& frame = *stack_[level];
    if (!frame.lost && frame.next < frame.entries.size()) {
      if (Reach(level)) Next(frame, level);
      continue;
    }
    Finish();
  }
  return errors_;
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
    DWORD error = 0;
    if (parentHandle.Valid())
      parentFinal = FinalPathOf(static_cast<HANDLE>(parentHandle.Get()), error);
  }
  return TreeDeletion(tidyPath, longPath).Run(std::move(top), parentFinal);
}

}  // namespace platform::win32
