// SPDX-License-Identifier: GPL-3.0-or-later
// Adding and removing the hidden, read-only and system attributes of the folders of the
// selected entries.
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/FolderPrompts.h"
#include "engine/FolderView.h"
#include "platform/FsError.h"

namespace engine {

void FolderView::AttributeChange() {
  // The dialog's OK calls SetAttribute or DeleteAttribute before it closes.
  if (prompts_ != nullptr) prompts_->ShowAttributeDialog(*this);
}

void FolderView::SetAttribute(bool hide, bool read, bool sys) {
  ChangeAttributes(hide, read, sys, true);
}

void FolderView::DeleteAttribute(bool hide, bool read, bool sys) {
  ChangeAttributes(hide, read, sys, false);
}

void FolderView::ChangeAttributes(bool hide, bool read, bool sys, bool add) {
  // Always hidden, read-only, system, in that order.
  const struct {
    bool wanted;
    int bit;
  } steps[] = {
      {hide, platform::kAttrHidden}, {read, platform::kAttrReadOnly}, {sys, platform::kAttrSystem}};

  // A folder that fails does not stop the walk; the failures are told once at the end.
  std::vector<FolderFailure> failures;
  for (const auto& item : List()) {
    if (!item->selected) continue;
    const std::string& key = item->key;
    try {
      // Looked up for every selected entry, even when nothing is to change: opened as it was
      // listed, so every read and write below acts on that folder and no other.
      const std::unique_ptr<platform::ListedFolder> folder = fs_.OpenListed(key, item->identity);
      for (const auto& step : steps) {
        if (!step.wanted) continue;
        // Every test and every new value read the word anew, so each step works on the word
        // as the one before left it; the arithmetic on the whole word keeps its other bits.
        const bool present = (folder->Attributes() & step.bit) != 0;
        if (present == add) continue;
        const int value = folder->Attributes() + (add ? step.bit : -step.bit);
        try {
          folder->SetAttributes(value);
        } catch (const std::exception& error) {
          // Refused for this bit (a dot-name's hidden bit, say): the other bits still change.
          failures.push_back(FailureOf(key, error));
        }
      }
    } catch (const std::exception& error) {
      // The folder is gone or its word cannot be read: nothing more to do for it.
      failures.push_back(FailureOf(key, error));
    }
  }

  if (!failures.empty() && prompts_ != nullptr) {
    prompts_->ReportFailures(FailedOperation::AttributeChange, failures);
  }
}

}  // namespace engine
