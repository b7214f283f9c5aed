// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hidden and system bits of a folder, kept in the user.DOSATTRIB extended attribute as
// ASCII "0x" + lower-case hex without a NUL ("0x6"): the form Wine writes and Wine, Samba and
// dosemu read, so Windows programs under Wine and Windows clients of a Samba share see the
// same attributes. Used by PosixFileSystem for the attribute word.
//
// A value in any other form (Samba's binary record, which starts with the hex text and a NUL)
// is read as far as it can be and never written over: destroying another program's record
// to flip one bit is worse than refusing the change.
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/linux/FolderRef.h"

namespace platform::posix {

struct DosAttrib {
  enum class Form {
    kAbsent,       // no user.DOSATTRIB
    kUnsupported,  // the file system keeps no extended attributes
    kText,         // "0x<hex>", ours to rewrite
    kForeign,      // anything else: read only
  };
  Form form = Form::kAbsent;
  unsigned value = 0;  // the bits as far as they could be read
};

// Classifies a raw attribute value.
DosAttrib ParseDosAttrib(std::string_view raw);

// "0x" + lower-case hex.
std::string DosAttribText(unsigned value);

// Reads user.DOSATTRIB of the folder (a path follows a link, like the folder it names).
// Throws FsError for any failure other than "absent" and "not supported".
DosAttrib ReadDosAttrib(const FolderRef& folder);

// The record of the directory at path (a full path), read through "path/": the trailing
// separator lets the look reach only a directory, following a link as a stat does, so that
// one call says both that a folder is there and what its record holds. Nothing when the read
// fails for any other reason than the record's absence or the file system's lack of
// extended attributes (nothing there, no folder, refused, too long a path): the caller then
// examines the folder the full way, which tells why.
std::optional<DosAttrib> ReadDosAttribOfDirectory(const std::string& path);

// The record of the open directory fd, as ReadDosAttribOfDirectory reads it by path; nothing
// when the read fails for another reason than the record's absence or the file system's lack
// of extended attributes.
std::optional<DosAttrib> ReadDosAttribOfDescriptor(int fd);

// Writes value in the text form, or removes the attribute when value is 0. Throws FsError
// with the reason (a Japanese sentence for a file system without extended attributes).
void WriteDosAttrib(const FolderRef& folder, unsigned value);

}  // namespace platform::posix
