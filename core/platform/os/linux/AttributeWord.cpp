// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/linux/AttributeWord.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/FileSystem.h"
#include "platform/os/linux/DosAttributes.h"
#include "platform/os/posix/PathText.h"
#include "platform/os/posix/SystemError.h"
#include "platform/text/Reasons.h"

namespace platform::posix {

namespace {

constexpr unsigned kStoredBits = kAttrHidden | kAttrSystem;
constexpr mode_t kAllWrite = S_IWUSR | S_IWGRP | S_IWOTH;

struct stat StatFolder(const FolderRef& folder) {
  struct stat st {};
  if (folder.Stat(st) != 0) throw SystemError(folder.shown, errno);
  if (!S_ISDIR(st.st_mode)) throw FsError(folder.shown, ENOTDIR, reasons::kNotAFolder);
  return st;
}

bool IsDotName(std::string_view name) { return name.size() > 1 && name[0] == '.' && name != ".."; }

void ChangeMode(const FolderRef& folder, mode_t mode) {
  if (folder.ChangeMode(mode) != 0) throw SystemError(folder.shown, errno);
}

// Writing a user extended attribute needs write permission on the directory, which a
// read-only folder's owner has given up: lend it for the write, then take it back.
void WriteDosAttribOnReadOnly(const FolderRef& folder, const struct stat& st, unsigned value) {
  try {
    WriteDosAttrib(folder, value);
    return;
  } catch (const FsError& error) {
    if (error.Code() != EACCES || st.st_uid != ::geteuid() || (st.st_mode & S_IWUSR) != 0) throw;
  }
  mode_t original = st.st_mode & 07777;
  ChangeMode(folder, original | S_IWUSR);
  try {
    WriteDosAttrib(folder, value);
  } catch (...) {
    folder.ChangeMode(original);
    throw;
  }
  ChangeMode(folder, original);
}

}  // namespace

int ReadAttributeWord(const FolderRef& folder, std::string_view name) {
  return ReadAttributeWord(folder, name, StatFolder(folder).st_mode);
}

int ReadAttributeWord(const FolderRef& folder, std::string_view name, mode_t mode) {
  DosAttrib stored = ReadDosAttrib(folder);
  // The read-only bit comes from the permission bits alone, also where a record stores one.
  unsigned word = stored.value & ~static_cast<unsigned>(kAttrReadOnly);
  word |= static_cast<unsigned>(ReadOnlyBitOf(mode));
  if (IsDotName(name)) word |= kAttrHidden;
  return static_cast<int>(word);
}

namespace {

std::optional<int> StoredWord(const std::optional<DosAttrib>& stored, std::string_view name) {
  if (!stored) return std::nullopt;
  unsigned word = stored->value & ~static_cast<unsigned>(kAttrReadOnly);
  if (IsDotName(name)) word |= kAttrHidden;
  return static_cast<int>(word);
}

}  // namespace

std::optional<int> ReadStoredAttributeWord(const std::string& path, std::string_view name) {
  return StoredWord(ReadDosAttribOfDirectory(path), name);
}

std::optional<int> ReadStoredAttributeWordAt(int fd, std::string_view name) {
  return StoredWord(ReadDosAttribOfDescriptor(fd), name);
}

int ReadOnlyBitOf(mode_t mode) { return (mode & kAllWrite) == 0 ? kAttrReadOnly : 0; }

void WriteAttributeWord(const FolderRef& folder, std::string_view name, int mask) {
  struct stat st = StatFolder(folder);
  DosAttrib stored = ReadDosAttrib(folder);
  bool dotName = IsDotName(name);
  bool wantHidden = (mask & kAttrHidden) != 0;

  if (dotName && !wantHidden) {
    throw FsError(folder.shown, 0, reasons::kDotNameStaysHidden);
  }
  // A dot-name is hidden by its name; the stored hidden bit of such a folder is left alone.
  unsigned hiddenBit = dotName ? (stored.value & kAttrHidden) : (wantHidden ? kAttrHidden : 0u);
  unsigned systemBit = (mask & kAttrSystem) != 0 ? kAttrSystem : 0u;
  unsigned newValue = (stored.value & ~kStoredBits) | hiddenBit | systemBit;
  bool storedChanges = newValue != stored.value;

  if (storedChanges && stored.form == DosAttrib::Form::kForeign) {
    throw FsError(folder.shown, 0, reasons::kForeignAttributeRecord);
  }
  if (storedChanges && stored.form == DosAttrib::Form::kUnsupported) {
    throw FsError(folder.shown, ENOTSUP, reasons::kNoExtendedAttributes);
  }

  bool readOnly = (st.st_mode & kAllWrite) == 0;
  bool wantReadOnly = (mask & kAttrReadOnly) != 0;
  mode_t mode = st.st_mode & 07777;

  // The attribute is written while the folder is writable: before it becomes read-only,
  // after it stops being read-only.
  if (readOnly && !wantReadOnly) {
    ChangeMode(folder, mode | S_IWUSR);
    readOnly = false;
    st.st_mode |= S_IWUSR;
  }
  if (storedChanges) {
    if (readOnly) {
      WriteDosAttribOnReadOnly(folder, st, newValue);
    } else {
      WriteDosAttrib(folder, newValue);
    }
  }
  if (!readOnly && wantReadOnly) ChangeMode(folder, mode & ~kAllWrite);
}

}  // namespace platform::posix
