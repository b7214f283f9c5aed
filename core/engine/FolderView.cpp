// SPDX-License-Identifier: GPL-3.0-or-later
// Adding folders and drives to the list: the three modes and the walk.
#include "engine/FolderView.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Messages.h"
#include "engine/PresenceLookahead.h"
#include "engine/SettingKeys.h"
#include "engine/SettingValues.h"
#include "platform/FsError.h"
#include "platform/SubtreeSizer.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/ShownText.h"

namespace engine {

namespace {

// Runs one piece of an add, turning a file-system failure into the AddError that ends it
// (with hint, saying that the add could go on past it). A failure already turned (deeper in
// the walk, or from a setting) passes unchanged.
template <typename Work>
void EndOnFailure(bool hint, Work&& work) {
  try {
    work();
  } catch (const platform::FsError& error) {
    throw AddError::FromFsError(error, hint);
  }
}

// Points the engine at the entries of the add running (or at none) for the add's duration.
class HistoryGathering {
 public:
  HistoryGathering(std::vector<HistoryEntry>*& target, std::vector<HistoryEntry>* listed)
      : target_(target) {
    target_ = listed;
  }
  ~HistoryGathering() { target_ = nullptr; }
  HistoryGathering(const HistoryGathering&) = delete;
  HistoryGathering& operator=(const HistoryGathering&) = delete;

 private:
  std::vector<HistoryEntry>*& target_;
};

// The tool tip of a size that is a lower bound: why, and the first few of what is missing.
std::string AtLeastNote(const std::string& path, const std::vector<platform::FsError>& missed) {
  constexpr std::size_t kNamed = 3;
  const bool own = std::any_of(missed.begin(), missed.end(),
                               [&](const platform::FsError& e) { return e.Path() == path; });
  std::string note = own ? messages::kAtLeastOwnEntries : messages::kAtLeastBelow;
  note += "\n";
  note += messages::kAtLeastWhat;
  const std::size_t named = std::min(kNamed, missed.size());
  for (std::size_t i = 0; i < named; ++i) {
    note += "\n" + messages::SkippedFolderLine(platform::ShownText(missed[i].Path()),
                                               platform::ShownText(missed[i].Reason()));
  }
  if (named < missed.size()) note += "\n" + messages::SkippedMore(missed.size() - named);
  return note;
}

// How the add's sums count: a file with several names once unless the check box is off. A
// file written before the setting existed has no record of it: the row's first-run value.
platform::SizeRules SizeRulesOf(const Settings& op) {
  const SettingKey& key = SettingKeys::kLinksOnce;
  const SettingValue* value = op.Find(key.name);
  const std::optional<std::int64_t> number = WholeNumberOf(value ? *value : key.DefaultValue());
  platform::SizeRules rules;
  rules.linksOnce = number && *number == 1;
  return rules;
}

}  // namespace

FolderView::FolderView(const platform::FileSystem& fs) : fs_(fs) {}

engine::ListView& FolderView::List() const {
  if (list_ == nullptr) throw std::logic_error("FolderView: no list view is bound");
  return *list_;
}

void FolderView::RaiseAdding(const std::string& path) {
  if (!Adding) return;
  addingQuiet_ = false;
  Adding(path);
  // Unless the handler said it ran nothing else, anything may have changed meanwhile: the
  // folders looked for ahead are looked for again.
  if (!addingQuiet_ && presence_ != nullptr) presence_->EventsMayHaveRun();
}

// The lookahead of one walk, for the walk's duration.
class FolderView::LookaheadScope {
 public:
  explicit LookaheadScope(FolderView& view)
      : view_(view),
        lookahead_(view.fs_, view.fs_.LooksWithoutOpening()
                                 ? PresenceLookahead::HelpersFor(platform::SizeWorkerCount())
                                 : 0) {
    view_.presence_ = &lookahead_;
  }
  ~LookaheadScope() { view_.presence_ = nullptr; }
  LookaheadScope(const LookaheadScope&) = delete;
  LookaheadScope& operator=(const LookaheadScope&) = delete;
  PresenceLookahead& Lookahead() { return lookahead_; }

 private:
  FolderView& view_;
  PresenceLookahead lookahead_;
};

void FolderView::RaiseApplyListView() {
  if (ApplyListView) ApplyListView();
}

void FolderView::StartAdd(const std::string& Path, const Settings& op,
                          const std::function<void(Chosen chosen)>& rest) {
  stopFlag_ = false;
  goOn_ = GoesOnPastUnreadable(op);
  skipped_.clear();
  skippedPaths_.clear();
  // The sum reads the attribute bits the filters test while it has each folder open, so the
  // walk need not look again (a map replaced while the walk yields may ask for more: those are
  // read by path).
  platform::SizeRules rules = SizeRulesOf(op);
  rules.attributes = WantedAttributes(Filters(op));
  platform::SizeCacheScope cache(fs_, rules);
  std::vector<HistoryEntry> listed;
  HistoryGathering gathering(listed_, AddFinished ? &listed : nullptr);
  bool found = false;
  // What was skipped is told also when something else ends the add after it.
  auto report = [this] {
    if (!skipped_.empty() && prompts_ != nullptr) prompts_->ReportSkipped(skipped_);
  };
  try {
    // The chosen folder itself failing ends the add either way: there is nothing to go on
    // with. The ending names the option only while it is off.
    EndOnFailure(!goOn_, [&] {
      Chosen chosen;
      if (fs_.DriveExists(Path)) {
        AddDriveAt(Path, op);
        chosen = Chosen::kDrive;
      } else if (fs_.FolderExists(Path)) {
        chosen =
            AddFolderItem(fs_.GetFolder(Path), op) ? Chosen::kListedFolder : Chosen::kPassedFolder;
      } else {
        return;
      }
      found = true;
      rest(chosen);
    });
  } catch (...) {
    report();
    throw;
  }
  report();
  if (found && !stopFlag_ && AddFinished) {
    // A folder gone mid-add lowered the sizes listed above it: the history keeps them so.
    if (!skipped_.empty()) TakeListedSizes(listed);
    AddFinished(Path, mode_, std::move(listed));
  }
}

template <typename Work>
bool FolderView::GoOnPast(Work&& work) {
  if (!goOn_) {
    work();
    return true;
  }
  try {
    work();
    return true;
  } catch (const platform::FsError& error) {
    Skip(error);
    return false;
  }
}

void FolderView::Skip(const platform::FsError& error) {
  if (skippedPaths_.insert(error.Path()).second) {
    skipped_.push_back({error.Path(), error.Path(), error.Reason()});
  }
}

void FolderView::AddOne(const std::string& Path, const Settings& op) {
  mode_ = AddMode::kOne;
  StartAdd(Path, op, [&](Chosen) {
    if (Noted() > 0) NoteSubFoldersOf(0, fs_.GetFolder(Path));
  });
}

void FolderView::AddSubFolder(const std::string& Path, const Settings& op) {
  mode_ = AddMode::kSubFolders;
  StartAdd(Path, op, [&](Chosen chosen) {
    // A drive's root is followed by its subfolders whatever became of the drive; a folder
    // only when it was listed itself.
    if (chosen == Chosen::kPassedFolder) return;
    const std::vector<platform::Folder> subs = fs_.GetFolder(Path).SubFolders();
    NoteSubFolders(0, subs.size());
    LookaheadScope scope(*this);
    std::vector<PresenceLookahead::Ticket> tickets;
    for (std::size_t k = 0; k < subs.size(); ++k) {
      if (stopFlag_) return;
      const platform::Folder& sub = subs[k];
      const PresenceLookahead::Ticket ticket = scope.Lookahead().TicketFor(subs, tickets, k);
      const std::size_t noted = Noted();
      if (GoOnPast([&] { AddFolderItem(sub, op, ticket); })) NoteSubFoldersOf(noted, sub);
    }
  });
}

void FolderView::AddAllSubFolder(const std::string& Path, const Settings& op) {
  mode_ = AddMode::kAllSubFolders;
  StartAdd(Path, op, [&](Chosen) {
    // The chosen folder's subtree is walked whatever its own verdict: choosing an excluded
    // folder on purpose still gathers what lies below it.
    LoopSubFolder(fs_.GetFolder(Path), op);
  });
}

void FolderView::LoopSubFolder(const platform::Folder& flr, const Settings& op) {
  // Depth-first as a recursion over the subfolders would go, with an explicit stack of the
  // subfolders still to visit at each level: a tree of any depth is walked without using up
  // the program's stack.
  struct Level {
    std::vector<platform::Folder> subFolders;
    std::vector<PresenceLookahead::Ticket> tickets;  // looks asked for ahead
    std::size_t next = 0;
  };
  // Growing the stack moves the levels, never their handles (which sub refers to).
  static_assert(std::is_nothrow_move_constructible_v<Level>);
  EndOnFailure(!goOn_, [&] {
    std::vector<Level> levels;
    // Gone before the levels are: its helpers may be looking at their folders' paths.
    LookaheadScope scope(*this);
    levels.push_back(Level{flr.SubFolders(), {}});
    NoteSubFolders(0, levels.back().subFolders.size());
    while (!levels.empty()) {
      Level& level = levels.back();
      if (level.next == level.subFolders.size()) {
        levels.pop_back();
        continue;
      }
      // Tested before every subfolder at every level, so a stop ends the whole walk.
      if (stopFlag_) return;
      // Each handle is visited once, where it lies (a level's handles stay put when the stack
      // of levels grows: each level's vector keeps its buffer).
      const std::size_t k = level.next++;
      const platform::Folder& sub = level.subFolders[k];
      const PresenceLookahead::Ticket ticket =
          scope.Lookahead().TicketFor(level.subFolders, level.tickets, k);
      // The first of its own subfolders, where the summed tree knows them, are asked for before
      // it is listed: a helper looks while the walk lists it (a look that no longer stands by
      // the time its folder is listed is made again there).
      std::vector<PresenceLookahead::Ticket> ahead = scope.Lookahead().AskAheadBelow(sub);
      // Going on, a folder that cannot be read, or whose subfolders cannot be, is passed
      // over with what lies below it; the walk goes on with its next sibling.
      const std::size_t noted = Noted();
      bool descend = false;
      if (!GoOnPast([&] { descend = AddFolderItem(sub, op, ticket); }) || !descend) continue;
      if (GoOnPast([&] { levels.push_back(Level{sub.SubFolders(), std::move(ahead)}); }))
        NoteSubFolders(noted, levels.back().subFolders.size());
    }
  });
}

void FolderView::AddDriveAt(const std::string& path, const Settings& op) {
  // A drive whose own path cannot be read adds nothing; the operation goes on.
  try {
    AddDriveItem(fs_.GetDrive(path), op);
  } catch (const platform::FsError&) {
  }
}

void FolderView::AddDriveItem(const platform::Drive& drive, const Settings& op) {
  // A drive lets no failure out. One whose sizes cannot be read (no medium, a network mount
  // that does not answer) gives no entry: an entry of size 0 would claim an empty drive. A
  // bound that does not convert leaves it admitted with size 0; a label that cannot be read
  // adds no entry.
  const std::string& path = drive.Path();
  if (IsListed(path)) return;

  double used = 0;
  try {
    used = drive.TotalSize() - drive.FreeSpace();
  } catch (const platform::FsError&) {
    return;
  }
  double verdict = 0;
  try {
    verdict = ApplySizeBounds(used, op);
  } catch (const AddError&) {
    verdict = 0;
  }
  if (verdict == VerdictSkip) return;

  std::string label;
  platform::FolderIdentity identity;
  try {
    label = drive.VolumeName();
    identity = fs_.ListedIdentityOf(path);
  } catch (const platform::FsError&) {
    return;
  }
  List().Add(path, label + "(" + path + ")", platform::FormatSize(verdict), path, identity);
  NoteListed(path, verdict);
  RaiseAdding(path);
}

bool FolderView::AddFolderItem(const platform::Folder& folder, const Settings& op,
                               PresenceLookahead::Ticket ticket) {
  if (presence_ != nullptr) presence_->Passed();
  // Going on, the size is what can be read, and what cannot is kept for the report (also when
  // the folder is then not listed: the add could not read it).
  std::vector<platform::FsError> missed;
  double verdict = EvaluateFolder(folder, op, goOn_ ? &missed : nullptr);
  for (const platform::FsError& error : missed) Skip(error);
  if (verdict == VerdictSkip) return true;
  if (verdict == VerdictPrune) return false;

  const std::string& path = folder.Path();
  // What is listed exists now: a folder removed since its size was summed (during an Adding
  // event, say) ends the add naming it, rather than being listed with its old size. The same
  // look tells what the entry is, for everything later done to it, and that it is still the
  // folder whose size was summed: one moved away and another folder put at its path is no
  // more listed with the sum's size than a vanished one. (A link to a folder put there is
  // listed as that link, with the link's own identity, as it always was.)
  // (Looked for ahead on a helper thread while that is as good as looking now: see
  // PresenceLookahead.h.)
  const platform::FolderIdentity identity =
      presence_ != nullptr ? presence_->Resolve(ticket, path) : fs_.ListedIdentityOf(path);
  const platform::FolderIdentity summed = fs_.SummedIdentityOf(folder);
  const bool replaced = identity.known && !identity.link && summed.known && !identity.Same(summed);
  if (!identity.known || replaced) {
    // The summed folder is not at its path either way (ESTALE is no code on every system).
    platform::FsError gone(
        path, ENOENT, replaced ? messages::kReplacedBeforeListed : messages::kGoneBeforeListed);
    if (!goOn_) throw gone;
    // Going on, it is skipped, and the folders listed above it, whose sizes were summed with
    // it, lose its bytes as after a deletion: they show what is still there.
    Skip(gone);
    LowerSizesAbove({{path, static_cast<std::uint64_t>(verdict)}});
    return false;
  }
  std::string sizeText = platform::FormatSize(verdict);
  std::string note;
  if (!missed.empty()) {
    sizeText.insert(0, platform::kAtLeastMark);
    note = AtLeastNote(path, missed);
  }
  List().Add(path, folder.Name(), std::move(sizeText), path, identity, std::move(note));
  NoteListed(path, verdict);
  RaiseAdding(path);
  return true;
}

}  // namespace engine
