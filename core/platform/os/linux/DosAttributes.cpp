// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/linux/DosAttributes.h"

#include <limits.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>

#include "platform/FsError.h"
#include "platform/os/posix/SystemError.h"
#include "platform/text/Hex.h"
#include "platform/text/Reasons.h"

namespace platform::posix {

namespace {

constexpr const char* kName = "user.DOSATTRIB";

bool NotSupported(int error) { return error == ENOTSUP || error == EOPNOTSUPP; }

}  // namespace

DosAttrib ParseDosAttrib(std::string_view raw) {
  DosAttrib attrib;
  attrib.form = DosAttrib::Form::kForeign;
  if (raw.size() < 3 || raw[0] != '0' || (raw[1] != 'x' && raw[1] != 'X')) return attrib;
  std::size_t end = 2;
  while (end < raw.size() && platform::IsHexDigit(raw[end])) ++end;
  std::size_t digits = end - 2;
  if (digits == 0 || digits > 8) return attrib;  // no number, or more than the 32 bits we hold
  attrib.value = static_cast<unsigned>(std::stoul(std::string(raw.substr(2, digits)), nullptr, 16));
  if (end == raw.size()) attrib.form = DosAttrib::Form::kText;
  return attrib;
}

std::string DosAttribText(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", value);
  return text;
}

namespace {

// The record as one read of it gave it (n bytes, or -1 and error); false for a failure that
// says nothing about the record.
bool FromRead(ssize_t n, int error, const char* buffer, DosAttrib& attrib) {
  attrib = DosAttrib{};
  if (n >= 0) {
    attrib = ParseDosAttrib(std::string_view(buffer, static_cast<std::size_t>(n)));
    return true;
  }
  if (error == ENODATA) return true;
  if (NotSupported(error)) {
    attrib.form = DosAttrib::Form::kUnsupported;
    return true;
  }
  if (error == ERANGE) {  // longer than any record we know: someone else's, keep it
    attrib.form = DosAttrib::Form::kForeign;
    return true;
  }
  return false;
}

}  // namespace

DosAttrib ReadDosAttrib(const FolderRef& folder) {
  char buffer[512];
  ssize_t n = folder.GetXattr(kName, buffer, sizeof buffer);
  int error = n < 0 ? errno : 0;
  DosAttrib attrib;
  if (!FromRead(n, error, buffer, attrib)) throw SystemError(folder.shown, error);
  return attrib;
}

std::optional<DosAttrib> ReadDosAttribOfDirectory(const std::string& path) {
  if (path.size() + 2 > PATH_MAX) return std::nullopt;
  // The walk asks this of every folder: one buffer for the spelling with the separator.
  thread_local std::string spelled;
  spelled.assign(path);
  spelled += '/';
  char buffer[512];
  ssize_t n = ::getxattr(spelled.c_str(), kName, buffer, sizeof buffer);
  DosAttrib attrib;
  if (!FromRead(n, n < 0 ? errno : 0, buffer, attrib)) return std::nullopt;
  return attrib;
}

std::optional<DosAttrib> ReadDosAttribOfDescriptor(int fd) {
  char buffer[512];
  ssize_t n = ::fgetxattr(fd, kName, buffer, sizeof buffer);
  DosAttrib attrib;
  if (!FromRead(n, n < 0 ? errno : 0, buffer, attrib)) return std::nullopt;
  return attrib;
}

void WriteDosAttrib(const FolderRef& folder, unsigned value) {
  int rc;
  if (value == 0) {
    rc = folder.RemoveXattr(kName);
    if (rc != 0 && errno == ENODATA) return;
  } else {
    std::string text = DosAttribText(value);
    rc = folder.SetXattr(kName, text.data(), text.size());
  }
  if (rc == 0) return;
  int error = errno;
  if (NotSupported(error)) {
    throw FsError(folder.shown, error, reasons::kNoExtendedAttributes);
  }
  throw SystemError(folder.shown, error);
}

}  // namespace platform::posix
