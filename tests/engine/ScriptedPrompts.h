// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers the engine's dialogs from a script, as the real forms would: the confirmation sets
// YesNoFlg, the per-folder question calls the engine's setters as its buttons do, and the
// attribute dialog runs what the test gives it. Records what was asked and reported; a
// dialog with no scripted answer records a test failure and closes as a close request would.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/FolderPrompts.h"
#include "engine/FolderView.h"

namespace enginetest {

// A button of the delete dialogs, or a close request from the window manager.
enum class Reply { Yes, YesToAll, No, NoToAll, Close };

struct Question {
  std::int32_t attNo;
  std::string flrName;
  bool operator==(const Question&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Question& q) {
  return out << "(" << q.attNo << ", " << q.flrName << ")";
}

class ScriptedPrompts : public engine::FolderPrompts {
 public:
  std::deque<Reply> confirmReplies;                          // Yes, No or Close
  std::deque<Reply> questionReplies;                         // any
  std::function<void(engine::FolderView&)> attributeDialog;  // the dialog's OK, or nothing

  std::vector<double> confirmCounts;  // the selection count each confirmation showed
  int trashConfirmations = 0;         // how many of them were for a move to the trash
  std::vector<Question> questions;
  int attributeDialogs = 0;
  std::vector<engine::FailedOperation> reportedOperations;
  std::vector<std::vector<engine::FolderFailure>> reports;
  std::vector<std::vector<engine::FolderFailure>> skippedReports;  // one per add that skipped

  void ShowDeleteConfirmation(engine::FolderView& engine) override {
    confirmCounts.push_back(engine.SelectItemCount());
    if (confirmReplies.empty()) {
      ADD_FAILURE() << "unexpected delete confirmation";
      return;
    }
    Reply reply = confirmReplies.front();
    confirmReplies.pop_front();
    if (reply == Reply::Yes) engine.YesNoFlg = 1;
    if (reply == Reply::No) engine.YesNoFlg = 2;
  }

  // The same answers as the delete confirmation, from the same script.
  void ShowTrashConfirmation(engine::FolderView& engine) override {
    ++trashConfirmations;
    ShowDeleteConfirmation(engine);
  }

  void ShowProtectedFolderQuestion(engine::FolderView& engine, std::int32_t attNo,
                                   const std::string& flrName) override {
    questions.push_back({attNo, flrName});
    Reply reply = Reply::Close;
    if (questionReplies.empty()) {
      ADD_FAILURE() << "unexpected question " << Question{attNo, flrName};
    } else {
      reply = questionReplies.front();
      questionReplies.pop_front();
    }
    switch (reply) {
      case Reply::Yes:
        break;
      case Reply::YesToAll:
        if (attNo == 1) engine.flgReadOnly(1);
        if (attNo == 2) engine.flgSystem(1);
        break;
      case Reply::No:
        engine.flgIsFolder(true);
        break;
      case Reply::NoToAll:
      case Reply::Close:
        engine.flgIsFolder(true);
        if (attNo == 1) engine.flgReadOnly(2);
        if (attNo == 2) engine.flgSystem(2);
        break;
    }
  }

  void ShowAttributeDialog(engine::FolderView& engine) override {
    ++attributeDialogs;
    if (attributeDialog) attributeDialog(engine);
  }

  void ReportFailures(engine::FailedOperation operation,
                      const std::vector<engine::FolderFailure>& failures) override {
    reportedOperations.push_back(operation);
    reports.push_back(failures);
  }

  void ReportSkipped(const std::vector<engine::FolderFailure>& skipped) override {
    skippedReports.push_back(skipped);
  }
};

}  // namespace enginetest
