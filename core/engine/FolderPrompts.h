// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's window onto the user while it deletes folders or changes their attributes.
// FolderView shows its three dialogs through this interface and never sees a window itself:
// the program's implementation (ui/dialogs/DialogPrompts) shows the real forms, the engine's
// tests answer through a scripted one.
//
// Every Show call is modal: it returns once the dialog has closed, and the dialog has by then
// written its answer into the engine it was given (YesNoFlg, flgReadOnly, flgSystem,
// flgIsFolder), or, for the attribute dialog, called SetAttribute or DeleteAttribute on it.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace engine {

class FolderView;

// A folder of the selection that an operation could not deal with, and why; or (notice set)
// something the user must know about an entry that was dealt with: a deleted entry that was
// a link to a folder, whose folder was kept.
struct FolderFailure {
  std::string folder;  // the list entry's folder (its key)
  std::string path;    // what failed: the folder itself, or a file or folder inside it
  std::string reason;  // a readable reason, in Japanese where we wrote it
  bool notice = false;
};

// The failure of an operation on one list entry's folder: an FsError keeps the path that
// failed and the system's reason, any other error its message.
FolderFailure FailureOf(const std::string& folder, const std::exception& error);

enum class FailedOperation { Delete, AttributeChange, Trash };

class FolderPrompts {
 public:
  virtual ~FolderPrompts() = default;

  // The delete confirmation (frmDelMsgDlg), created anew for this deletion with the engine in
  // its wflv. Its buttons set engine.YesNoFlg: 1 = delete, 2 = do not delete.
  virtual void ShowDeleteConfirmation(FolderView& engine) = 0;

  // The confirmation of a move to the trash: the same dialog (frmDelMsgDlg) saying that the
  // folders go to the trash, with the same answers in engine.YesNoFlg.
  virtual void ShowTrashConfirmation(FolderView& engine) = 0;

  // The question about one protected folder (the one frmDelFolder, SetFL(engine, attNo,
  // flrName)): attNo 1 = read-only, 2 = system; flrName is the folder's name. The answer comes
  // back through engine.flgReadOnly, engine.flgSystem and engine.flgIsFolder.
  virtual void ShowProtectedFolderQuestion(FolderView& engine, std::int32_t attNo,
                                           const std::string& flrName) = 0;

  // The attribute dialog (frmAttribute, created anew, SetItem(engine)). Its OK calls
  // engine.SetAttribute or engine.DeleteAttribute before the dialog closes.
  virtual void ShowAttributeDialog(FolderView& engine) = 0;

  // Tells the user, in one message, what the operation could not do and why, and the notices
  // about what it did. Called once at the end of the operation, and only when there is
  // something to tell.
  virtual void ReportFailures(FailedOperation operation,
                              const std::vector<FolderFailure>& failures) = 0;

  // Tells the user, in one message, the folders an add went on past (each the folder that
  // could not be read, path and folder alike, with its reason). Called once at the end of
  // that add, and only when it skipped something.
  virtual void ReportSkipped(const std::vector<FolderFailure>& skipped) = 0;
};

// The folders an add skipped, at most this many in the report; the rest are counted.
inline constexpr std::size_t kSkippedShown = 100;

// The text of that message: a first line saying what could not be done, then each folder with
// its reason; then the notices under a line of their own. At most `limit` items are listed;
// the rest are counted in a closing line.
std::string FailureReportText(FailedOperation operation, const std::vector<FolderFailure>& failures,
                              std::size_t limit = static_cast<std::size_t>(-1));

// The text of that report: its first line, then one line for each folder with its reason (at
// most limit), then the count of the others.
std::string SkippedReportText(const std::vector<FolderFailure>& skipped,
                              std::size_t limit = kSkippedShown);

}  // namespace engine
