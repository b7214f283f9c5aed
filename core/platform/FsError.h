// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A failed file-system operation: the path it concerned and the operating system's reason.
// Thrown by every FileSystem operation that cannot give a true answer; callers that tell the
// user show Path() and Reason() (already a readable sentence, in Japanese where we wrote it).
#include <stdexcept>
#include <string>

namespace platform {

class FsError : public std::runtime_error {
 public:
  // code is the errno (or Windows error) value, 0 when the failure has no system code.
  FsError(std::string path, int code, std::string reason)
      : std::runtime_error(path + ": " + reason),
        path_(std::move(path)),
        code_(code),
        reason_(std::move(reason)) {}

  const std::string& Path() const { return path_; }
  int Code() const { return code_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string path_;
  int code_;
  std::string reason_;
};

}  // namespace platform
