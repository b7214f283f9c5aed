// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/FolderPrompts.h"

#include <algorithm>

#include "engine/Messages.h"
#include "platform/FsError.h"

namespace engine {

FolderFailure FailureOf(const std::string& folder, const std::exception& error) {
  if (const auto* fsError = dynamic_cast<const platform::FsError*>(&error)) {
    return {folder, fsError->Path(), fsError->Reason()};
  }
  // With no separate path to give, the folder fills both fields, and FailureReportText then prints
  // the message without a path prefix.
  return {folder, folder, error.what()};
}

namespace {

const char* FirstLineOf(FailedOperation operation) {
  switch (operation) {
    case FailedOperation::Delete:
      return messages::kNotDeleted;
    case FailedOperation::AttributeChange:
      return messages::kAttributesNotChanged;
    case FailedOperation::Trash:
      return messages::kNotTrashed;
  }
  return "";
}

}  // namespace

// Counts every item but writes only the first `limit`, failures taking the room before notices.
// With limit 2, three failures and one notice, shown ends at 2 and listed at 4, so the closing
// line counts 2 and the notices get no heading.
std::string FailureReportText(FailedOperation operation, const std::vector<FolderFailure>& failures,
                              std::size_t limit) {
  std::string text;
  std::size_t shown = 0;
  std::size_t listed = 0;
  // Failures first, then the notices, each under its own first line.
  for (bool notices : {false, true}) {
    // Reset for each pass, so a folder with both a failure and a notice is named again under the
    // notices.
    const std::string* lastFolder = nullptr;
    bool headed = false;
    for (const FolderFailure& failure : failures) {
      if (failure.notice != notices) continue;
      ++listed;
      // Goes on rather than breaking out, since listed must still count what is left out.
      if (shown == limit) continue;
      ++shown;
      if (!headed) {
        if (!text.empty()) text += "\n";
        if (notices) {
          text += messages::kWereLinks;
        } else {
          text += FirstLineOf(operation);
        }
        text += "\n";
        headed = true;
      }
      // Several failures inside one folder's subtree come one after another: name it once.
      if (lastFolder == nullptr || *lastFolder != failure.folder) {
        text += "\n" + failure.folder + "\n";
        lastFolder = &failure.folder;
      }
      text += "    ";
      if (!failure.path.empty() && failure.path != failure.folder) text += failure.path + ": ";
      text += failure.reason + "\n";
    }
  }
  if (shown < listed) {
    text += "\n" + messages::MoreNotShown(listed - shown) + "\n";
  }
  return text;
}

std::string SkippedReportText(const std::vector<FolderFailure>& skipped, std::size_t limit) {
  std::string text = std::string(messages::kSkippedFolders) + "\n\n";
  // Never above skipped.size(), so the unsigned subtraction below cannot wrap: 130 skipped with
  // limit 100 give 100 lines and a count of 30.
  const std::size_t shown = std::min(limit, skipped.size());
  for (std::size_t i = 0; i < shown; ++i) {
    text += messages::SkippedFolderLine(skipped[i].path, skipped[i].reason) + "\n";
  }
  if (shown < skipped.size()) text += messages::SkippedMore(skipped.size() - shown) + "\n";
  return text;
}

}  // namespace engine
