// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/posix/SystemError.h"

#include "platform/text/SystemErrorText.h"

namespace platform::posix {

// Returns the error for the caller to throw, keeping the number beside its reason text.
FsError SystemError(const std::string& path, int error) {
  return FsError(path, error, SystemErrorReason(error));
}

}  // namespace platform::posix
