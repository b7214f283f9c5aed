// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/linux/DosAttributes.h"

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

DosAttrib ReadDosAttrib(const FolderRef& folder) {
  char buffer[512];
  ssize_t n = folder.GetXattr(kName, buffer, sizeof buffer);
  if (n < 0) {
    int error = errno;
    DosAttrib attrib;
    if (error == ENODATA) return attrib;
    if (NotSupported(error)) {
      attrib.form = DosAttrib::Form::kUnsupported;
      return attrib;
    }
    if (error == ERANGE) {  // longer than any record we know: someone else's, keep it
      attrib.form = DosAttrib::Form::kForeign;
      return attrib;
    }
    throw SystemError(folder.shown, error);
  }
  return ParseDosAttrib(std::string_view(buffer, static_cast<std::size_t>(n)));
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
