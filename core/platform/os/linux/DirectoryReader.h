// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the entries of an open directory with getdents64 into a buffer the caller keeps, so
// a walk over a whole tree reuses one buffer instead of allocating one per directory (as
// opendir would). Used by the size sum, the subfolder listing and the forced deletion.
//
// The names it hands out point into the buffer and are valid until the next Next() call.
#include <cstddef>
#include <vector>

namespace platform::posix {

class DirectoryReader {
 public:
  // fd stays the caller's; reading starts at the directory's current offset.
  DirectoryReader(int fd, std::vector<char>& buffer);

  // The next entry other than "." and "..". False at the end or on an error (see Error()).
  // type is the dirent d_type (DT_DIR, DT_REG, DT_LNK, DT_UNKNOWN...).
  bool Next(const char*& name, unsigned char& type);

  // errno of a failed read, 0 after a normal end.
  int Error() const { return error_; }

 private:
  int fd_;
  std::vector<char>& buffer_;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  int error_ = 0;
};

}  // namespace platform::posix
