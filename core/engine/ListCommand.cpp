// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ListCommand.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/AddError.h"
#include "engine/FolderView.h"
#include "engine/ListExport.h"
#include "engine/Messages.h"
#include "engine/SettingKeys.h"
#include "engine/list/ListView.h"
#include "platform/PathForm.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/Reasons.h"
#include "platform/text/ShownText.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

std::string UsageError(const std::string& what) { return what; }

// Whether anything at all (a file, a link) is at path, to tell "no folder" from "nothing".
bool AnythingAt(const std::string& path) {
  std::error_code error;
  const std::u8string path8(path.begin(), path.end());
  // symlink_status does not follow a link, so a link whose target is gone still counts as
  // something at the path.
  return std::filesystem::exists(std::filesystem::symlink_status(path8, error));
}

// A message with its subject (a folder's path), which it holds in 「」, as a terminal may show
// it: a line feed or an escape in a folder's name must not break the line or reach the
// terminal raw.
std::string ShownMessage(const std::string& message, const std::string& subject) {
  std::string text = message;
  const std::string quoted = "「" + subject + "」";
  const std::size_t at = text.find(quoted);
  // The subject is made showable only where it stands in its quotes; the first such place is
  // replaced. A message that does not quote its subject comes back unchanged.
  if (!subject.empty() && at != std::string::npos) {
    text.replace(at, quoted.size(), "「" + platform::ShownText(subject) + "」");
  }
  return text;
}

}  // namespace

// Reads from left to right and returns at the first usage error or help option, so whichever comes
// first decides. request is set only at the very end, so it stays empty on each of those early
// returns.
ParsedListArguments ParseListArguments(const std::vector<std::string>& arguments) {
  ParsedListArguments parsed;
  ListRequest request;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // The test for an empty argument has to come before argument[0] is read. An empty argument and
    // a lone "-" both count as folders.
    if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
      request.folders.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--list") {
    } else if (argument == "-h" || argument == "--help") {
      parsed.help = true;
      return parsed;
    } else if (argument == "--csv") {
      request.csv = true;
    } else if (argument == "--no-filters") {
      request.noFilters = true;
    } else if (argument == "--mode" || argument.starts_with("--mode=")) {
      std::string mode;
      if (argument == "--mode") {
        if (i + 1 == arguments.size()) {
          parsed.usageError = "--mode には folder、sub、all のどれかを指定します。";
          return parsed;
        }
        // Takes the next argument whatever it looks like and steps over it: "--mode --csv" reports
        // "--csv" as a bad mode and does not switch to CSV.
        mode = arguments[++i];
      } else {
        // Skips the seven characters of "--mode=". With nothing after the equals sign the mode is
        // empty and is refused below.
        mode = argument.substr(7);
      }
      if (mode == "folder") {
        request.mode = ListRequest::Mode::kFolder;
      } else if (mode == "sub") {
        request.mode = ListRequest::Mode::kSubFolders;
      } else if (mode == "all") {
        request.mode = ListRequest::Mode::kSubtree;
      } else {
        parsed.usageError = UsageError("--mode の値「" + platform::ShownText(mode) +
                                       "」は使えません。folder、sub、all のどれかを指定します。");
        return parsed;
      }
    } else {
      parsed.usageError = "不明なオプションです: " + platform::ShownText(argument);
      return parsed;
    }
  }
  if (request.folders.empty()) {
    parsed.usageError = "一覧にするフォルダを指定してください。";
    return parsed;
  }
  parsed.request = std::move(request);
  return parsed;
}

Settings NoFilterSettings() {
  Settings off;
  for (const SettingKey& key : SettingKeys::kAll) {
    // How sizes count is no filter: a file with several names counts once, as by default.
    if (key.name == SettingKeys::kLinksOnce.name) continue;
    // Each key is set explicitly to its off value, so the result does not lean on what a missing
    // key would mean.
    off.Set(key.name, key.OffValue());
  }
  return off;
}

std::string ListedPathOf(const std::string& given) {
  namespace fs = std::filesystem;
  // Through UTF-8 on every system: a path of the core is UTF-8 on Windows too, and bytes as
  // they are on POSIX.
  const std::u8string given8(given.begin(), given.end());
  fs::path path(given8);
  if (!path.is_absolute()) path = fs::current_path() / path;
  path = path.lexically_normal();
  std::u8string text = path.u8string();
  // Normalizing can leave a separator at the end: "/home/x/.." becomes "/home/", then "/home".
  // Comparing with the root's length stops the loop at a root, so on Windows "C:\" keeps its
  // backslash and does not turn into the drive-relative "C:".
  while (text.size() > 1 && platform::IsPathSeparator(static_cast<char>(text.back())) &&
         path.root_path().u8string().size() < text.size()) {
    text.pop_back();
  }
  return std::string(text.begin(), text.end());
}

// All folders go through one list and one view, and the rows are written to out while an add is
// still running. An add that fails halfway has therefore already written the rows it reached, and
// the loop goes on with the next folder.
int RunList(const ListRequest& request, const platform::FileSystem& fs, const Settings& op,
            std::ostream& out, std::ostream& err,
            const std::function<void(const std::string& line)>& progress) {
  const ListTextForm form = request.csv ? ListTextForm::kCsv : ListTextForm::kTabsBare;
  engine::ListView list;
  FolderView view(fs);
  view.ListViewObject(&list);
  std::size_t listed = 0;
  std::size_t read = 0;
  Clock::time_point lastShown{};
  auto showProgress = [&](bool summing) {
    if (!progress) return;
    const Clock::time_point now = Clock::now();
    // Lets through at most one progress line every 100 milliseconds; the counts still grow in
    // between, so the next line shown is up to date.
    if (now - lastShown < std::chrono::milliseconds(100)) return;
    lastShown = now;
    progress(summing ? "フォルダのサイズを集計しています（" + std::to_string(read) +
                           " 個のﾌｫﾙﾀﾞを読み込みました）"
                     : std::to_string(listed) + " 個のﾌｫﾙﾀﾞ");
  };
  view.Adding = [&](const std::string& key) {
    if (const engine::ListItem* item = list.Find(key)) out << ListTextRow(*item, form);
    ++listed;
    showProgress(false);
    view.AddingWasQuiet();  // writing the row changes nothing the add reads
  };
  if (progress) {
    fs.SetProgressHook([&](const platform::FsProgress& p) {
      // Only the summing stage updates the count of folders read; the count of entries listed
      // comes from the Adding callback above.
      if (p.stage != platform::FsProgress::Stage::kSumming) return;
      read = p.folders;
      showProgress(true);
    });
  }

  int status = kListDone;
  auto fail = [&](const std::string& message) {
    // The empty text goes to progress first, before the error line is written.
    if (progress) progress(std::string());
    err << "quillmo: " << message << '\n' << std::flush;
    status = kListFailed;
  };
  // What an add went on past, after its rows: every folder, one line each, as a script
  // reads the error stream whole.
  auto tellSkipped = [&] {
    if (view.Skipped().empty()) return;
    if (progress) progress(std::string());
    err << "quillmo: " << messages::kSkippedFolders << '\n';
    for (const FolderFailure& skipped : view.Skipped()) {
      err << "quillmo: "
          << messages::SkippedFolderLine(platform::ShownText(skipped.path),
                                         platform::ShownText(skipped.reason))
          << '\n';
    }
    err << std::flush;
    // Raises the status only from kListDone, so an earlier failure is kept. fail sets its status
    // without a check, so a later failure replaces kListSkipped.
    if (status == kListDone) status = kListSkipped;
  };
  // Written once before the loop, so several folders share one byte-order mark and one header.
  out << ListTextStart(form);
  for (const std::string& given : request.folders) {
    std::string path;
    // Resolving a path can itself throw, for instance when the working folder no longer exists.
    // Caught here, it costs only this folder; the message shows the path as given because no
    // resolved one exists.
    try {
      path = ListedPathOf(given);
    } catch (const std::exception& error) {
      fail(messages::NotAFolderToList(platform::ShownText(given), error.what()));
      continue;
    }
    try {
      if (!fs.FolderExists(path) && !fs.DriveExists(path)) {
        fail(messages::NotAFolderToList(
            platform::ShownText(path),
            AnythingAt(path) ? platform::reasons::kNotAFolder : messages::kPathNotFound));
        continue;
      }
      switch (request.mode) {
        case ListRequest::Mode::kFolder:
          view.AddOne(path, op);
          break;
        case ListRequest::Mode::kSubFolders:
          view.AddSubFolder(path, op);
          break;
        case ListRequest::Mode::kSubtree:
          view.AddAllSubFolder(path, op);
          break;
      }
    } catch (const AddError& error) {
      // Folders skipped before the add ended are told first, then the failure that ended it, in
      // the order they happened.
      tellSkipped();
      fail(ShownMessage(error.what(), error.Subject()));
      continue;
    } catch (const std::exception& error) {
      tellSkipped();
      fail(std::string("フォルダの追加を中止しました: ") + error.what());
      continue;
    }
    tellSkipped();
  }
  if (progress) {
    // The hook refers to local variables of this function while fs belongs to the caller, so it
    // has to be removed before returning.
    fs.SetProgressHook({});
    progress(std::string());
  }
  // Flushing before the test brings out write errors that buffering would still hide, such as a
  // full disk. Such an error decides the status whatever the folders gave.
  out.flush();
  if (!out) {
    err << "quillmo: 標準出力に書き込めませんでした。\n" << std::flush;
    return kListFailed;
  }
  return status;
}

}  // namespace engine
