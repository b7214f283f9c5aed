// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of the benchmarks that make their own folders: `[FOLDERS] [--work DIR]`.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

struct FoldersAndWork {
  long folders;
  std::string work = "/tmp/quillmo-bench";
};

// Reads argv into options (whose folders holds the default); false, after printing the usage
// of program, for anything else.
inline bool ParseFoldersAndWork(int argc, char** argv, const char* program,
                                FoldersAndWork& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--work" && i + 1 < argc) {
      options.work = argv[++i];
    } else if (!arg.empty() && arg[0] != '-') {
      options.folders = std::atol(arg.c_str());
    } else {
      std::fprintf(stderr, "usage: %s [FOLDERS] [--work DIR]\n", program);
      return false;
    }
  }
  return true;
}

}  // namespace bench
