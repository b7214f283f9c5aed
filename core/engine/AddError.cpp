// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/AddError.h"

#include "engine/Messages.h"
#include "platform/FsError.h"

namespace engine {

// Copies the message into the base class for what() and owns both strings, so the error outlives
// whatever it was built from.
AddError::AddError(std::string subject, std::string reason, const std::string& message)
    : std::runtime_error(message), subject_(std::move(subject)), reason_(std::move(reason)) {}

AddError AddError::FromFsError(const platform::FsError& error, bool hint) {
  std::string message = messages::AddStoppedUnreadable(error.Path(), error.Reason());
  // Joined with no separator, so the hint must bring its own leading space or line break.
  if (hint) message += messages::kGoOnUnreadableHint;
  return AddError(error.Path(), error.Reason(), message);
}

AddError AddError::BadSetting(const std::string& key, const std::string& reason) {
  return AddError(key, reason, messages::AddStoppedBadSetting(key, reason));
}

}  // namespace engine
