// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/win32/Win32DirectoryLister.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <thread>

#include "platform/SizedFolder.h"
#include "platform/SubtreeSizer.h"
#include "platform/os/win32/DirectoryListing.h"
#include "platform/os/win32/WideText.h"
#include "platform/os/win32/Win32Error.h"
#include "platform/os/win32/WinPath.h"

namespace platform {

// Supplies the subtree sum with Windows listings, the path rules it works by and a processor
// count. Folder handles are pointers to long-path strings: Top lends the lister's own string,
// OpenChild allocates one from the parent's handle and the child's name, List reads the folder a
// handle spells, and Close frees the string. A parent's handle must therefore stay open until its
// children have been opened.
int ProcessorsForSums() {
  const unsigned hardware = std::thread::hardware_concurrency();
  // The library reports 0 when it cannot tell, which becomes 1; 96 becomes 64.
  return hardware == 0 ? 1 : static_cast<int>(std::min(hardware, 64u));
}

}  // namespace platform

namespace platform::win32 {

namespace {

// A handle is the address of the folder's long path.
const std::wstring& LongPath(DirectoryHandle handle) {
  return *reinterpret_cast<const std::wstring*>(handle);
}

bool IsTidy(std::string_view path) { return TidyPath(path) == path; }
std::string Tidy(std::string_view path) { return TidyPath(path); }
FsError Failure(const std::string& path, int code) {
  return WindowsError(path, static_cast<std::uint32_t>(code));
}

}  // namespace

SizePaths WindowsSizePaths() { return SizePaths{'\\', &IsTidy, &Tidy, &Failure}; }

// Points into this object, so it is valid only while the lister lives and must not be passed to
// Close, which would delete a member.
DirectoryHandle Win32DirectoryLister::Top() const {
  return reinterpret_cast<DirectoryHandle>(&top_);
}

OpenedFolder Win32DirectoryLister::OpenChild(const SizedFolder& folder) {
  // The name came from Narrow of the listed name: Widen gives that name back exactly.
  auto* path = new std::wstring(
      ChildPath(std::wstring_view(LongPath(folder.ParentHandle())), Widen(folder.Name())));
  return {OpenedFolder::Outcome::kOpened, reinterpret_cast<DirectoryHandle>(path), 0};
}

int Win32DirectoryLister::List(DirectoryHandle directory, std::vector<char>& scratch,
                               ListingSink& sink) {
  (void)scratch;
  // Shared by the callbacks to reuse its buffer: entry.name points into it and holds only until
  // the next entry, so a sink cannot keep the pointer.
  std::string name;
  const unsigned long error = ListDirectory(LongPath(directory), [&](const ListedEntry& listed) {
    if (listed.IsLink()) return;
    name = Narrow(listed.name);
    ListingEntry entry;
    entry.name = name.c_str();
    entry.kind = listed.IsDirectory() ? ListingEntry::Kind::kFolder : ListingEntry::Kind::kFile;
    entry.size = listed.size;
    sink.Entry(entry);
  });
  return static_cast<int>(error);
}

void Win32DirectoryLister::StatFiles(DirectoryHandle directory, const char* names,
                                     std::size_t count, FileStat* stats) {
  // Never asked: every listed file comes with its size.
  (void)directory;
  (void)names;
  std::fill(stats, stats + count, FileStat{});
}

void Win32DirectoryLister::Close(DirectoryHandle directory) {
  delete reinterpret_cast<const std::wstring*>(directory);
}

}  // namespace platform::win32
