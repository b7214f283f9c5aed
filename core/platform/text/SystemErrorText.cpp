// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/SystemErrorText.h"

#include <cerrno>

#include "platform/text/Reasons.h"

namespace platform {

// Turns an errno value into a fixed reason text through one switch, in which codes that mean the
// same to the user share a text, as EACCES and EPERM do. A code without a case still gives a
// usable answer: the general refusal, a space and the number.
std::string SystemErrorReason(int code) {
  switch (code) {
    case EACCES:
    case EPERM:
      return reasons::kAccessDenied;
    case ENOENT:
      return reasons::kNotFound;
    case ENOTDIR:
      return reasons::kNotAFolderOnTheWay;
    case EISDIR:
      return reasons::kIsAFolder;
    case EROFS:
      return reasons::kReadOnlyFileSystem;
    case ENOSPC:
      return reasons::kDiskFull;
#ifdef EDQUOT
    // Not every platform defines this code, so the case is compiled only where it exists.
    case EDQUOT:
      return reasons::kQuotaExceeded;
#endif
    case EIO:
      return reasons::kDiskIoError;
    case ENAMETOOLONG:
      return reasons::kPathTooLong;
#ifdef ELOOP
    case ELOOP:
      return reasons::kTooManyLinkLevels;
#endif
    case EBUSY:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
      return reasons::kInUse;
    case EMFILE:
    case ENFILE:
      return reasons::kTooManyOpenFiles;
    case EEXIST:
      return reasons::kAlreadyExists;
    default:
      // Not strerror: the C library's texts are English here, and the user reads Japanese.
      return std::string(reasons::kSystemRefused) + " " + reasons::ErrorNumber(code);
  }
}

}  // namespace platform
