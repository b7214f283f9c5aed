// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-in for the two registry values of the system information tool on a system without
// a registry (see platform/SystemInfoRegistry.h for what it answers).
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SystemInfoRegistry.h"

namespace platform {
namespace {

// Registry key and value names do not depend on letter case.
bool SameName(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// The directories of PATH, read anew on every call so a changed PATH applies at once. Empty
// and relative entries are left out: they would make the program that runs depend on the
// current directory.
std::vector<std::string> SearchDirectories() {
  std::vector<std::string> dirs;
  const char* path = std::getenv("PATH");
  if (path == nullptr) return dirs;
  std::string_view rest(path);
  while (true) {
    std::size_t colon = rest.find(':');
    std::string_view entry = rest.substr(0, colon);
    if (!entry.empty() && entry.front() == '/') dirs.emplace_back(entry);
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return dirs;
}

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The first program of kSystemInfoTools found on PATH, in the list's order of preference;
// empty when none is installed.
std::string FindSystemInfoTool() {
  std::vector<std::string> dirs = SearchDirectories();
  for (const char* tool : kSystemInfoTools) {
    for (const std::string& dir : dirs) {
      std::string candidate = dir.back() == '/' ? dir + tool : dir + "/" + tool;
      if (IsExecutableFile(candidate)) return candidate;
    }
  }
  return {};
}

}  // namespace

bool ReadRegistryValue(std::uint32_t keyRoot, const std::string& keyName,
                       const std::string& valueName, RegistryValue& value) {
  if (keyRoot != kHkeyLocalMachine || !SameName(keyName, kMsinfoKey) ||
      !SameName(valueName, kMsinfoPathValue)) {
    return false;
  }
  std::string tool = FindSystemInfoTool();
  // The data as stored would carry a closing NUL; like the real read, too long is unreadable.
  if (tool.empty() || tool.size() + 1 > kRegistryValueLimit) return false;
  value.type = kRegSz;
  value.data = std::move(tool);
  return true;
}

}  // namespace platform
