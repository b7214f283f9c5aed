// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/win32/WinPath.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <vector>

#include "platform/os/win32/WideText.h"

namespace platform::win32 {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The length of the part of a path that tidying leaves alone: "C:\", "\\?\C:\", "\\", "\".
std::size_t RootLength(std::string_view path) {
  if (path.size() >= 4 && IsSeparator(path[0]) && IsSeparator(path[1]) &&
      (path[2] == '?' || path[2] == '.') && IsSeparator(path[3])) {
    std::string_view rest = path.substr(4);
    if (rest.size() >= 2 && IsDriveLetter(rest[0]) && rest[1] == ':')
      return 4 + 2 + (rest.size() > 2 ? 1 : 0);
    return 4;
  }
  if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':') {
    return path.size() > 2 && IsSeparator(path[2]) ? 3 : 2;
  }
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return 2;
  if (!path.empty() && IsSeparator(path[0])) return 1;
  return 0;
}

}  // namespace

std::string TidyPath(std::string_view path) {
  if (path.empty()) return {};
  std::size_t rootLength = RootLength(path);
  std::string tidy;
  tidy.reserve(path.size() + 1);
  for (std::size_t i = 0; i < rootLength; ++i) tidy += IsSeparator(path[i]) ? '\\' : path[i];
  if (path.size() == 2 && tidy.size() == 2 && tidy[1] == ':') tidy += '\\';  // "C:" alone: the root
  const std::size_t base = tidy.size();
  std::size_t pos = rootLength;
  while (pos < path.size()) {
    std::size_t end = pos;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    std::string_view component = path.substr(pos, end - pos);
    if (!component.empty() && component != ".") {
      // "C:name" stays relative to the drive's current folder: no separator after the colon.
      if (tidy.size() > base || (base > 0 && tidy.back() != '\\' && tidy.back() != ':'))
        tidy += '\\';
      tidy.append(component);
    }
    pos = end + 1;
  }
  if (tidy.empty()) return ".";
  return tidy;
}

std::string DriveOfRoot(std::string_view path) {
  if (path.size() < 2 || path.size() > 3 || !IsDriveLetter(path[0]) || path[1] != ':') return {};
  if (path.size() == 3 && !IsSeparator(path[2])) return {};
  return std::string(path.substr(0, 2));
}

bool IsRootPath(std::string_view tidyPath) {
  if (tidyPath.size() == 3 && IsDriveLetter(tidyPath[0]) && tidyPath[1] == ':' &&
      tidyPath[2] == '\\')
    return true;
  // The number of components after a prefix that make a root: "\\?\C:", "\\?\Volume{...}",
  // "\\.\C:" one; "\\?\UNC\server\share" three; "\\server\share" two.
  auto componentsAfter = [](std::string_view rest) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < rest.size();) {
      std::size_t end = rest.find('\\', pos);
      if (end == std::string_view::npos) end = rest.size();
      if (end > pos) ++count;
      pos = end + 1;
    }
    return count;
  };
  if (tidyPath.size() >= 4 && tidyPath.substr(0, 2) == "\\\\" &&
      (tidyPath[2] == '?' || tidyPath[2] == '.') && tidyPath[3] == '\\') {
    std::string_view rest = tidyPath.substr(4);
    if (rest.size() >= 3 && (rest[0] == 'U' || rest[0] == 'u') &&
        (rest[1] == 'N' || rest[1] == 'n') && (rest[2] == 'C' || rest[2] == 'c') &&
        (rest.size() == 3 || rest[3] == '\\')) {
      return componentsAfter(rest) <= 3;
    }
    return componentsAfter(rest) <= 1;
  }
  if (tidyPath.size() > 2 && tidyPath.substr(0, 2) == "\\\\")
    return componentsAfter(tidyPath.substr(2)) <= 2;  // "\\server\share" is the root of a share
  return false;
}

NameForm FormOfName(std::string_view name) {
  if (name.empty()) return NameForm::kPlain;
  if (name.back() == '.' || name.back() == ' ') return NameForm::kTrailingDotOrSpace;
  // A device name is one of the reserved names before any extension, in any case, with
  // trailing spaces ignored; the superscript digits count as digits after COM and LPT.
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  std::string upper;
  for (char c : base) upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (upper == device) return NameForm::kDeviceName;
  }
  if (upper.size() >= 4 && (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0)) {
    std::string_view digit = std::string_view(upper).substr(3);
    if (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9') return NameForm::kDeviceName;
    for (const char* superscript : {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"}) {
      if (digit == superscript) return NameForm::kDeviceName;
    }
  }
  return NameForm::kPlain;
}

NameForm FormOfPath(std::string_view tidyPath) {
  std::size_t start = RootLength(tidyPath);
  if (tidyPath.size() >= 2 && tidyPath.substr(0, 2) == "\\\\" && start == 2) {
    // A share's server and share names are not the shell's to rewrite.
    std::size_t server = tidyPath.find('\\', 2);
    std::size_t share = server == std::string_view::npos ? server : tidyPath.find('\\', server + 1);
    start = share == std::string_view::npos ? tidyPath.size() : share + 1;
  }
  while (start < tidyPath.size()) {
    std::size_t end = tidyPath.find('\\', start);
    if (end == std::string_view::npos) end = tidyPath.size();
    NameForm form = FormOfName(tidyPath.substr(start, end - start));
    if (form != NameForm::kPlain) return form;
    start = end + 1;
  }
  return NameForm::kPlain;
}

std::string LastComponent(std::string_view tidyPath) {
  if (IsRootPath(tidyPath)) return std::string(tidyPath);
  std::size_t separator = tidyPath.rfind('\\');
  if (separator == std::string_view::npos) {
    std::size_t colon = tidyPath.find(':');  // "C:name", relative to the drive's current folder
    return std::string(colon == std::string_view::npos ? tidyPath : tidyPath.substr(colon + 1));
  }
  return std::string(tidyPath.substr(separator + 1));
}

std::string ChildPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && path.back() != '\\') path += '\\';
  path.append(name);
  return path;
}

std::wstring ChildPath(std::wstring_view folder, std::wstring_view name) {
  std::wstring path(folder);
  if (!path.empty() && path.back() != L'\\') path += L'\\';
  path.append(name);
  return path;
}

namespace {

// The folder a path relative to the working folder ("a\b"), to a drive's current folder
// ("C:a") or to the current drive ("\a") starts from; only the prefix goes through the
// system, never a name of the path.
std::wstring BaseOf(const std::wstring& prefix) {
  DWORD needed = GetFullPathNameW(prefix.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return {};
  std::wstring full(needed, L'\0');
  DWORD length = GetFullPathNameW(prefix.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return {};
  full.resize(length);
  return full;
}

}  // namespace

std::wstring ExtendedPath(std::string_view path) {
  const std::string tidy = TidyPath(path);
  if (tidy.rfind("\\\\?\\", 0) == 0 || tidy.rfind("\\\\.\\", 0) == 0) return Widen(tidy);
  std::wstring result;    // the long-path form of the path's root
  std::string_view rest;  // the components below it
  std::size_t kept = 0;   // components of rest that belong to the root (a share's two)
  if (tidy.size() >= 3 && IsDriveLetter(tidy[0]) && tidy[1] == ':' && tidy[2] == '\\') {
    result = L"\\\\?\\" + Widen(tidy.substr(0, 3));
    rest = std::string_view(tidy).substr(3);
  } else if (tidy.rfind("\\\\", 0) == 0) {
    result = L"\\\\?\\UNC\\";
    rest = std::string_view(tidy).substr(2);
    kept = 2;
  } else {
    // Relative to the working folder ("a\b"), to a drive's current folder ("C:a") or to the
    // current drive ("\a"): the system names the folder it starts from, the rest is appended.
    std::string base = ".";
    std::string_view below = tidy;
    if (tidy.size() >= 2 && IsDriveLetter(tidy[0]) && tidy[1] == ':') {
      base = tidy.substr(0, 2) + ".";
      below = std::string_view(tidy).substr(2);
    } else if (!tidy.empty() && tidy[0] == '\\') {
      base = "\\";
      below = std::string_view(tidy).substr(1);
    } else if (tidy == ".") {
      below = {};
    }
    const std::wstring from = BaseOf(Widen(base));
    if (from.empty() || (!(from.size() >= 3 && from[1] == L':') && from.rfind(L"\\\\", 0) != 0))
      return Widen(tidy);
    return ExtendedPath(ChildPath(Narrow(from), below));
  }
  std::vector<std::string_view> parts;
  for (std::size_t pos = 0; pos < rest.size();) {
    std::size_t end = rest.find('\\', pos);
    if (end == std::string_view::npos) end = rest.size();
    const std::string_view component = rest.substr(pos, end - pos);
    if (component == "..") {
      if (parts.size() > kept) parts.pop_back();
    } else if (!component.empty() && component != ".") {
      parts.push_back(component);
    }
    pos = end + 1;
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) result += L'\\';
    result += Widen(parts[i]);
  }
  return result;
}

}  // namespace platform::win32
