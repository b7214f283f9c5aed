// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folder list engine: the one object through which the main window gathers folders into
// the folder list and works on it. It keeps no list of its own: every operation reads and
// changes the list view bound through ListViewObject, and reaches the disk only through the
// file-system service it was made with.
//
// Adding comes in three modes (the chosen folder or drive, with its direct subfolders, with
// its whole subtree). Every folder met is judged by the admission filters of the settings map
// (parsed once, and again whenever the map changes); an admitted folder becomes an entry (key and
// sub-item 2 its path, text its name, sub-item 1 its size text) and Adding is raised for it. A
// failure that ends an add operation is thrown as AddError; the entries listed before it stay.
//
// Called from the main window on the user-interface thread only; the events run synchronously
// inside the operation that raises them, and the main window lets pending events run from
// its Adding handler, which is where AddStop and a new settings map can arrive mid-walk.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/AddError.h"
#include "engine/AddHistory.h"
#include "engine/AdmissionFilters.h"
#include "engine/FolderPrompts.h"
#include "engine/PresenceLookahead.h"
#include "engine/Settings.h"
#include "engine/list/ListView.h"
#include "platform/FileSystem.h"
#include "platform/FolderTrash.h"

namespace engine {

// Admission verdicts besides a size (0 or more): not listed, and the walk does not go into
// the folder (VerdictPrune) or still does (VerdictSkip).
inline constexpr double VerdictPrune = -2;
inline constexpr double VerdictSkip = -1;

class FolderPrompts;

class FolderView {
 public:
  explicit FolderView(const platform::FileSystem& fs);

  // Answer of the delete confirmation: 1 = delete, 2 = do not delete; 0 until the first one.
  std::int32_t YesNoFlg = 0;

  // True from AddStop until the next add operation starts.
  bool StopFlag() const { return stopFlag_; }
  // Asks a running walk to end before its next subfolder.
  void AddStop() { stopFlag_ = true; }
  // Binds the list every operation works on, replacing any earlier one.
  void ListViewObject(engine::ListView* list) { list_ = list; }

  // The folder or drive at Path only.
  void AddOne(const std::string& Path, const Settings& op);
  // The folder or drive at Path and its direct subfolders.
  void AddSubFolder(const std::string& Path, const Settings& op);
  // Judges the subfolders of flr depth-first, each before its own subfolders.
  void LoopSubFolder(const platform::Folder& flr, const Settings& op);
  // The folder or drive at Path and its whole subtree.
  void AddAllSubFolder(const std::string& Path, const Settings& op);

  // Selects every entry; with focus, the list view takes the keyboard focus.
  void AllSelect(bool focus);
  // Empties the list; raises ApplyListView.
  void AllClear();
  // Takes the selected entries out of the list (the folders stay on disk); raises ApplyListView.
  void RemoveFolder();
  // The number of selected entries, counted anew.
  double SelectItemCount() const;

  // Deletes the folders of the selected entries from the disk, each with everything in it,
  // after the confirmation and a question for each read-only or system folder; then every
  // entry whose folder is gone leaves the list and ApplyListView is raised. Nothing happens on
  // an empty list, nor (no event either) unless the confirmation answered yes. A drive's entry
  // is never deleted; what could not be deleted is told once at the end (FolderViewDelete.cpp).
  void DeleteFolder();
  // Moves the folders of the selected entries to the desktop's trash, after the same
  // confirmation as DeleteFolder but without the per-folder questions: nothing is destroyed,
  // so read-only and system folders go like any other. Then the clean-up walk of a deletion
  // and ApplyListView; what could not be moved stays where it is and is told once at the end
  // (FolderViewTrash.cpp). A drive's entry is refused, as for deletion. Without a trash set,
  // nothing is moved.
  void TrashFolder();
  // The trash TrashFolder moves to; not owned.
  void SetTrash(const platform::FolderTrash* trash) { trash_ = trash; }
  // Write-only answers of the per-folder question: -1 ask, 1 yes to all, 2 no to all; and
  // true = do not delete the folder just asked about.
  void flgReadOnly(std::int32_t flg) { answers_.readOnly = flg; }
  void flgSystem(std::int32_t flg) { answers_.system = flg; }
  void flgIsFolder(bool flg) { answers_.decline = flg; }

  // Shows the attribute dialog, whose OK calls SetAttribute or DeleteAttribute.
  void AttributeChange();
  // Add / remove the hidden, read-only and system attributes of the selected folders; the
  // list is not touched. Failures are told once at the end (FolderViewAttributes.cpp).
  void SetAttribute(bool hide, bool read, bool sys);
  void DeleteAttribute(bool hide, bool read, bool sys);

  // The dialogs of deletion and attribute change; not owned. Without one, nothing is deleted
  // and the attribute dialog does not open.
  void SetPrompts(FolderPrompts* prompts) { prompts_ = prompts; }

  // The folders the last add went on past, each with why it could not be read (path and
  // folder alike), in the order met; empty unless the settings of that add said to go on
  // (SettingKeys::kGoOnUnreadable). With prompts set, the add reported them at its end.
  const std::vector<FolderFailure>& Skipped() const { return skipped_; }

  // Raised after an entry and both its sub-items are in the list, with the entry's key.
  std::function<void(const std::string& Path)> Adding;
  // Called by an Adding handler that is returning without having run anything else this time
  // (no pending events, nothing done to the disk or the list): the folders the walk looked
  // for ahead of this one stay looked for. Any other return counts as events run.
  void AddingWasQuiet() { addingQuiet_ = true; }
  // Raised after the list's content changed as a whole (clearing, removing, deleting).
  std::function<void()> ApplyListView;
  // Raised at the end of an add that found its folder or drive and was neither stopped nor
  // ended by a failure, with the chosen path, the mode and every entry it listed (in the
  // order listed): what the history keeps. The entries are gathered only while it is set.
  std::function<void(const std::string& top, AddMode mode, std::vector<HistoryEntry>&& listed)>
      AddFinished;

 private:
  engine::ListView& List() const;
  void RaiseAdding(const std::string& path);
  void RaiseApplyListView();

  // Adding (FolderView.cpp).
  // What the start of an add found at the chosen path.
  enum class Chosen { kDrive, kListedFolder, kPassedFolder };
  // The start the three modes share: clears the stop flag, opens the add's size-cache scope,
  // puts the chosen drive or folder into the list, then runs rest with what was chosen (a
  // path that is neither a drive nor a folder adds nothing and runs no rest). A file-system
  // failure there or in rest ends the add as an AddError.
  void StartAdd(const std::string& Path, const Settings& op,
                const std::function<void(Chosen chosen)>& rest);
  void AddDriveAt(const std::string& path, const Settings& op);
  void AddDriveItem(const platform::Drive& drive, const Settings& op);
  // ticket: the folder's look made ahead, if any (PresenceLookahead).
  bool AddFolderItem(const platform::Folder& folder, const Settings& op,
                     PresenceLookahead::Ticket ticket = PresenceLookahead::kNoTicket);
  class LookaheadScope;
  // The add's entries for AddFinished (FolderViewHistory.cpp): how many so far, and the
  // number of direct subfolders of the one listed since `noted` (none when it was not listed).
  std::size_t Noted() const { return listed_ != nullptr ? listed_->size() : 0; }
  void NoteListed(const std::string& path, double size);
  void NoteSubFolders(std::size_t noted, std::size_t count);
  void NoteSubFoldersOf(std::size_t noted, const platform::Folder& folder);
  // The sizes of the entries as the list holds them now (an add that went on past a folder
  // gone mid-add lowered those above it).
  void TakeListedSizes(std::vector<HistoryEntry>& listed) const;
  // Going on past what cannot be read (FolderView.cpp): a folder of the walk whose failure
  // is kept for the report and passed over, rather than ending the add. Returns false when
  // the folder was skipped so.
  template <typename Work>
  bool GoOnPast(Work&& work);
  void Skip(const platform::FsError& error);

  // Admission filters (FolderViewFilters.cpp).
  // The filters of op, parsed anew when op is not the map they were parsed from (another
  // revision) or the locale's decimal separator changed.
  const AdmissionFilters& Filters(const Settings& op) const;
  // With missed, the size is what can be read (an add that goes on past unreadable folders)
  // and missed receives what could not be read below the folder.
  double EvaluateFolder(const platform::Folder& folder, const Settings& op,
                        std::vector<platform::FsError>* missed = nullptr) const;
  static bool GoesOnPastUnreadable(const Settings& op);
  bool IsExcludedFolder(const platform::Folder& folder, const AdmissionFilters& filters) const;
  bool HasFilteredAttribute(const platform::Folder& folder, const AdmissionFilters& filters) const;
  static bool HasFilteredName(const platform::Folder& folder, const AdmissionFilters& filters);
  double ApplySizeBounds(double size, const Settings& op) const;
  static double ToBytes(const std::string& text, std::int16_t unit);
  bool IsListed(const std::string& key) const;

  // Deletion and attribute change (FolderViewDelete.cpp, FolderViewAttributes.cpp).
  void RemoveSelectedFolders(
      FailedOperation operation, const char* driveRefused,
      const std::function<bool(const engine::ListItem& entry)>& present,
      const std::function<bool(const engine::ListItem& entry,
                               std::vector<FolderFailure>& failures)>& removeOne);
  void RemoveVanishedEntries(const std::unordered_set<const engine::ListItem*>& gone,
                             std::vector<FolderFailure>& failures);
  struct LeftFolder {
    std::string key;
    std::uint64_t size;
  };
  void LowerSizesAbove(const std::vector<LeftFolder>& left);
  bool ConfirmProtectedDelete(const platform::ListedFolder& folder, const std::string& path);
  void AskAboutProtectedFolder(std::int32_t attNo, const std::string& flrName);
  void ChangeAttributes(bool hide, bool read, bool sys, bool add);

  const platform::FileSystem& fs_;
  engine::ListView* list_ = nullptr;
  mutable AdmissionFilters filters_;
  mutable std::uint64_t filtersRevision_ = 0;  // 0: nothing parsed yet
  mutable char filtersSeparator_ = 0;
  bool stopFlag_ = false;
  PresenceLookahead* presence_ = nullptr;        // of the walk running
  bool addingQuiet_ = false;                     // the Adding handler running said so
  AddMode mode_ = AddMode::kAllSubFolders;       // of the add running
  std::vector<HistoryEntry>* listed_ = nullptr;  // its entries, while AddFinished is set
  // Of the add that runs: whether it goes on past folders that cannot be read, and those it
  // went on past (each path once).
  bool goOn_ = false;
  std::vector<FolderFailure> skipped_;
  std::unordered_set<std::string> skippedPaths_;

  // The answers of one deletion, handed as a whole to its per-folder question. Written through
  // the write-only setters of the deletion; read by the engine only.
  struct DeleteAnswers {
    std::int32_t readOnly = 0;  // -1 ask, 1 yes to all, 2 no to all
    std::int32_t system = 0;    // likewise
    bool decline = false;       // do not delete the folder just asked about
  };
  DeleteAnswers answers_;
  FolderPrompts* prompts_ = nullptr;
  const platform::FolderTrash* trash_ = nullptr;
};

}  // namespace engine
