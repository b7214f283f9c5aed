// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The listing command line, quillmo --list [--mode folder|sub|all] [--csv] [--no-filters]
// FOLDER...: the entries the window would list for the folders, written to standard output
// for a script, without a window. The program's entry point reads the settings file and
// hands the arguments here; this part knows no Qt and no display.
//
// Each FOLDER is added as the window adds a folder given to it (a relative path taken from
// the working folder), in the mode given (the whole subtree unless told otherwise, as the
// window starts), through the admission filters of the settings given. The rows are written
// as each entry is listed: tab-separated (name, size in bytes, path; no header, LF), or with
// --csv exactly as 一覧を保存 writes a .csv file (ListExport.h). A FOLDER that is no folder,
// and a failure that ends an add, are told on the error stream in Japanese, naming the
// folder and the reason; the other FOLDERs are still listed. With the settings' going on past
// unreadable folders, each folder an add skipped is told on the error stream after that
// add, one line each, and a row whose size is a lower bound has the fourth field of
// ListExport.h.
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Settings.h"
#include "platform/FileSystem.h"

namespace engine {

// The exit statuses.
inline constexpr int kListDone = 0;
inline constexpr int kListFailed = 1;  // a FOLDER not listed, an add ended, output not written
inline constexpr int kListBadUsage = 2;
// Everything asked for was listed, but the add went on past folders it could not read (the
// setting SettingKeys::kGoOnUnreadable): they are told on the error stream, and the sizes
// above them are lower bounds. kListFailed wins when both happened.
inline constexpr int kListSkipped = 3;

struct ListRequest {
  enum class Mode { kFolder, kSubFolders, kSubtree };
  Mode mode = Mode::kSubtree;
  bool csv = false;
  bool noFilters = false;
  std::vector<std::string> folders;  // as given, in their order
};

struct ParsedListArguments {
  std::optional<ListRequest> request;  // set when the listing is to run
  bool help = false;                   // --help was given: print the usage, status 0
  std::string usageError;              // otherwise: why the arguments are wrong, for the user
};

// The arguments after the program's name, as given (the raw bytes: a FOLDER need not be
// UTF-8); "--list" may stand anywhere among the options, and after "--" every argument is a
// FOLDER.
ParsedListArguments ParseListArguments(const std::vector<std::string>& arguments);

// A settings map that lets every folder through (--no-filters); sizes count a file with
// several names once, the setting's first-run value.
Settings NoFilterSettings();

// Where a FOLDER is taken from: the working folder's path joined with it, "." and ".."
// resolved by name, without a trailing separator (except a root's). An absolute path only
// loses those.
std::string ListedPathOf(const std::string& given);

// Runs the listing; returns the exit status (kListDone, kListSkipped or kListFailed). progress,
// when given, is told a short line now and then (folders read, entries listed) and, with an empty
// text, that the listing has ended.
int RunList(const ListRequest& request, const platform::FileSystem& fs, const Settings& op,
            std::ostream& out, std::ostream& err,
            const std::function<void(const std::string& line)>& progress = {});

}  // namespace engine
