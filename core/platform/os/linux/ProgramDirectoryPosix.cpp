// SPDX-License-Identifier: GPL-3.0-or-later
// The program's directory from the kernel's link to the running executable.
#include <unistd.h>

#include <string>

#include "platform/ProgramDirectory.h"

namespace platform {

std::string ProgramDirectory() {
  std::string buffer(4096, '\0');
  for (;;) {
    ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(length));
      break;
    }
    buffer.resize(buffer.size() * 2);
  }
  std::size_t slash = buffer.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : buffer.substr(0, slash);
}

}  // namespace platform
