// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/posix/PathText.h"

namespace platform::posix {

std::string TidyPath(std::string_view path) {
  if (path.empty()) return {};
  if (IsTidyPath(path)) return std::string(path);  // the usual case, copied at once
  // Written in place, byte by byte: the result is never longer than the input.
  std::string tidy(path.size(), '\0');
  std::size_t length = 0;
  if (path.front() == '/') tidy[length++] = '/';
  std::size_t pos = 0;
  while (pos < path.size()) {
    std::size_t end = path.find('/', pos);
    if (end == std::string_view::npos) end = path.size();
    std::string_view component = path.substr(pos, end - pos);
    if (!component.empty() && component != ".") {
      if (length > 0 && tidy[length - 1] != '/') tidy[length++] = '/';
      for (char c : component) tidy[length++] = c;
    }
    pos = end + 1;
  }
  if (length == 0) return std::string(1, '.');  // "./" and "." name the current folder
  tidy.resize(length);
  return tidy;
}

bool IsTidyPath(std::string_view path) {
  // One pass over the bytes: no empty component, no "." component, no trailing separator.
  if (path.empty()) return false;
  if (path == "/") return true;
  std::size_t start = path.front() == '/' ? 1 : 0;
  for (std::size_t i = start; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') continue;
    const std::size_t length = i - start;
    if (length == 0 || (length == 1 && path[start] == '.')) return false;
    start = i + 1;
  }
  return true;
}

std::string LastComponent(std::string_view tidyPath) {
  if (tidyPath == "/") return "/";
  std::size_t slash = tidyPath.rfind('/');
  return std::string(slash == std::string_view::npos ? tidyPath : tidyPath.substr(slash + 1));
}

std::string ParentPath(std::string_view tidyPath) {
  std::size_t slash = tidyPath.rfind('/');
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return std::string(tidyPath.substr(0, slash));
}

std::string ChildPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

}  // namespace platform::posix
