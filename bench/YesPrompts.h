// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's dialogs answered as a user deleting a whole tree answers them: yes to the
// confirmation and to every question about a protected folder. Failures are counted; the
// benchmarks say how many there were.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/FolderPrompts.h"
#include "engine/FolderView.h"

namespace bench {

class YesPrompts : public engine::FolderPrompts {
 public:
  void ShowDeleteConfirmation(engine::FolderView& engine) override { engine.YesNoFlg = 1; }
  void ShowTrashConfirmation(engine::FolderView& engine) override { engine.YesNoFlg = 1; }
  void ShowProtectedFolderQuestion(engine::FolderView&, std::int32_t, const std::string&) override {
  }
  void ShowAttributeDialog(engine::FolderView&) override {}
  void ReportFailures(engine::FailedOperation,
                      const std::vector<engine::FolderFailure>& failures) override {
    reported += failures.size();
  }
  void ReportSkipped(const std::vector<engine::FolderFailure>& skipped) override {
    reported += skipped.size();
  }
  std::size_t reported = 0;
};

}  // namespace bench
