// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mount table, read again only when it has changed. The kernel marks /proc/self/mountinfo
// for poll() (POLLPRI) whenever a mount comes or goes, so a question about drives costs one
// poll while nothing changed, instead of reading and parsing the whole table each time (a
// deletion of many entries asks once per entry). Any other file (a test's own table) is
// read anew on every question, as it cannot say whether it changed.
//
// Used by PosixFileSystem; safe to call from several threads.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/os/linux/MountTable.h"
#include "platform/os/posix/UniqueFd.h"

namespace platform::posix {

class MountTableWatch {
 public:
  explicit MountTableWatch(std::string mountInfoPath);

  // The table as it is now. Throws FsError when it cannot be read.
  std::shared_ptr<const std::vector<MountEntry>> Current() const;

 private:
  const std::string path_;
  const bool pollable_;
  mutable std::mutex mutex_;
  mutable UniqueFd fd_;
  mutable std::shared_ptr<const std::vector<MountEntry>> table_;
};

}  // namespace platform::posix
