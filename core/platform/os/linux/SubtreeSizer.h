// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names the Linux tests and benchmarks set the summing threads by. The sum itself is the
// core's (platform/SubtreeSizer.h); Linux gives only its lister (LinuxDirectoryLister.h) and
// the processors this process may run on (its affinity mask).
#include "platform/SubtreeSizer.h"

namespace platform::posix {

using platform::SetSizeWorkerCount;
using platform::SizeWorkerCount;

}  // namespace platform::posix
