// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the deletion tests look at afterwards: whether a name is still on the disk (links
// themselves, never followed), and the failures a deletion returned, one per line, for a
// test's message.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/FsError.h"

namespace platformtest {

inline bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

inline std::string Describe(const std::vector<platform::FsError>& errors) {
  std::string text;
  for (const platform::FsError& error : errors) text += std::string(error.what()) + "\n";
  return text;
}

}  // namespace platformtest
