// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a folder is on Windows for a list entry, and the handles every action on one works
// through. An entry is opened as itself (FILE_FLAG_OPEN_REPARSE_POINT: a junction, a directory
// link or a cloud placeholder is opened, never followed or hydrated; FILE_FLAG_BACKUP_SEMANTICS:
// a directory opens at all), and its identity is the volume serial number and the 128-bit file
// ID of GetFileInformationByHandleEx(FileIdInfo). Where that class is refused (older systems,
// some network redirectors) the 64-bit file index stands in; an ID of zero (some SMB servers)
// identifies nothing. The attributes are read and written on the handle (FileBasicInfo), and
// deletion marks the open handle itself (FileDispositionInfoEx with POSIX semantics where the
// system has them, else FileDispositionInfo), so the very object that was checked is changed.
#include <cstdint>
#include <string>

#include "platform/FolderIdentity.h"

namespace platform::win32 {

// An open handle on one directory entry; closes it when it goes.
class EntryHandle {
 public:
  EntryHandle() = default;
  // Opens the entry (long-path form) itself with the access asked (plus reading attributes),
  // sharing everything. Valid() false with Error() when the system refused.
  EntryHandle(const std::wstring& longPath, unsigned long access);
  ~EntryHandle();
  EntryHandle(EntryHandle&& other) noexcept;
  EntryHandle& operator=(EntryHandle&& other) noexcept;
  EntryHandle(const EntryHandle&) = delete;
  EntryHandle& operator=(const EntryHandle&) = delete;

  // Takes over a handle opened elsewhere.
  static EntryHandle Adopt(void* handle);
  // No handle: the system refused the open with `error`.
  static EntryHandle Refused(unsigned long error);

  bool Valid() const { return handle_ != nullptr; }
  unsigned long Error() const { return error_; }
  void* Get() const { return handle_; }
  void Close();

  // The entry's attributes (FILE_ATTRIBUTE_*); 0 with the error when they cannot be read.
  unsigned long Attributes(unsigned long& error) const;
  // Writes the attributes through the handle, leaving the times alone; 0 or the error.
  unsigned long SetAttributes(unsigned long attributes) const;
  // The identity of what is open; 0 or the error that kept it from being told.
  unsigned long Identity(FolderIdentity& identity) const;
  // Marks what is open for deletion; the name goes when the last handle closes (at once with
  // POSIX semantics). 0 or the error (a folder not empty, a read-only file where the system
  // cannot ignore the attribute).
  unsigned long MarkForDeletion(bool& posix) const;

 private:
  void* handle_ = nullptr;
  unsigned long error_ = 0;
};

// Where the identity of an open entry comes from, given what the system answered: the
// 128-bit file ID when FileIdInfo gave a non-zero one, else the 64-bit index when that is
// non-zero, else none (the entry cannot be identified, and no action on it may go ahead).
enum class IdentitySource { kFileId, kFileIndex, kNone };
IdentitySource ChooseIdentitySource(bool fileIdRead, std::uint64_t idLow, std::uint64_t idHigh,
                                    bool indexRead, std::uint64_t index);

// How deletion through a handle is asked for, given the system's answer to the last way
// tried: FileDispositionInfoEx with POSIX semantics and the read-only attribute ignored
// (Windows 10 1809 and later), without ignoring it (1607 and later), then the classic
// FileDispositionInfo. Returns the next way to try after `failed` refused with `error`, or
// kNone when the error is the answer itself (the folder is not empty, access is denied).
enum class DispositionWay { kPosixIgnoreReadOnly, kPosix, kClassic, kNone };
DispositionWay NextDispositionWay(DispositionWay failed, unsigned long error);

// The identity of what the tidied path names now; known = false when no folder (or link to
// one) is there. Returns 0 or the Windows error when the system cannot tell.
unsigned long ListedIdentityAt(const std::string& tidyPath, FolderIdentity& identity);

// True for a reparse point that stands for another name (a junction, a symbolic link, a mount
// point, a WSL link): IsReparseTagNameSurrogate. Any other tag (cloud files, ProjFS, container
// layers) marks a real folder whose content the system provides: entered, counted, deleted.
// A reparse point whose tag could not be read counts as a link.
bool IsNameSurrogate(unsigned long attributes, unsigned long reparseTag);

// The reparse tag of an open entry; 0 when it is none or the tag cannot be read.
unsigned long ReparseTagOf(void* handle);

}  // namespace platform::win32
