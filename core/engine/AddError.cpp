// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/AddError.h"

#include "engine/Messages.h"
#include "platform/FsError.h"

namespace engine {

AddError::AddError(std::string subject, std::string reason, const std::string& message)
    : std::runtime_error(message), subject_(std::move(subject)), reason_(std::move(reason)) {}

AddError AddError::FromFsError(const platform::FsError& error) {
  return AddError(error.Path(), error.Reason(),
                  messages::AddStoppedUnreadable(error.Path(), error.Reason()));
}

AddError AddError::BadSetting(const std::string& key, const std::string& reason) {
  return AddError(key, reason, messages::AddStoppedBadSetting(key, reason));
}

}  // namespace engine
