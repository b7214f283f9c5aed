// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The failure that ends an add operation of FolderView: a folder that cannot be read or that
// vanished during the walk, or a filter setting that cannot be used (a size that is not a
// number, a unit that is not one, a key the settings map lacks). The add operation throws it
// to its caller, the main window, which ends the adding and shows what() to the user. Entries
// listed before the failure stay in the list.
#include <stdexcept>
#include <string>

namespace platform {
class FsError;
}

namespace engine {

class AddError : public std::runtime_error {
 public:
  // A folder that could not be read: Subject() is its path, Reason() the system's reason.
  // With hint, the message ends saying that the add could go on past such a folder (the
  // option that does so is off).
  static AddError FromFsError(const platform::FsError& error, bool hint = false);
  // A setting that cannot be used: Subject() is its key, Reason() says what is wrong with it.
  static AddError BadSetting(const std::string& key, const std::string& reason);

  const std::string& Subject() const { return subject_; }
  const std::string& Reason() const { return reason_; }

 private:
  AddError(std::string subject, std::string reason, const std::string& message);

  std::string subject_;
  std::string reason_;
};

}  // namespace engine
