// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one system gives the core's subtree sum (SubtreeSizer): opening a folder relative to
// its listed parent, listing one directory, stat'ing a batch of files whose sizes the listing
// does not give, closing. Everything else of the sum (the pool of threads, the order, the
// post-order totals, which failure a folder reports, the batches of a huge folder) is the
// core's, the same on every system. platform/os/linux (openat, getdents64, statx) and
// platform/os/win32 (FindFirstFileExW, sizes in the listing) implement it.
//
// One lister serves one sum: it is made for the top folder by the file-system service, which
// keeps what the sum needs of that top (its device, the mount points below it), and its
// methods are called by all the sizer's threads at once.
//
// What a listing reports is all a sum counts: a lister leaves out, itself, what is never
// counted (symbolic links, junctions, devices, sockets, pipes), and reports another mount as
// not a folder when it is opened. A file with several names (hard links) is counted once per
// folder when the stat gives its identity and link count (FileStat::links, device, inode);
// a system whose listing gives sizes without them (Windows) leaves links at 1, and each name
// counts.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct SizedFolder;

// A directory the lister has open, as the lister knows it: a descriptor, or the address of a
// record of its own. The sizer only passes it back.
using DirectoryHandle = std::intptr_t;

// One entry of a listing.
struct ListingEntry {
  enum class Kind : std::uint8_t {
    kFolder,   // a directory to enter (never a link)
    kFile,     // a regular file whose size the listing gives (size)
    kUnsized,  // a regular file, or an entry of unknown type: StatFiles tells what it is
  };
  const char* name = nullptr;  // UTF-8, NUL-terminated; valid during the call only
  Kind kind = Kind::kFile;
  std::uint64_t size = 0;
};

// How a sum counts what it finds.
struct SizeRules {
  // A regular file with more than one name counts once in each folder's size, however many
  // of its names lie in that folder's subtree; off, each name counts.
  bool linksOnce = true;
  // The attribute bits (FileSystem.h: kAttrReadOnly, kAttrHidden, kAttrSystem) the add's
  // filters test: each directory's are read while the sum has it open (DirectoryLister::
  // FactsOf), so that the walk need not look at the disk again for them. 0: none read.
  int attributes = 0;
};

// What a sum records of a directory it has open, beside its total: what it is (device and
// inode, as a look at its path would have told when it was summed) and the attribute bits
// SizeRules::attributes asked for. A system that cannot tell leaves them unknown, and the
// questions go to the disk by path as they would without a sum.
struct FolderFacts {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool identityKnown = false;
  // Which bits of attributes were read (a subset of SizeRules::attributes); the other bits
  // of attributes are 0.
  std::uint8_t attributesRead = 0;
  std::uint8_t attributes = 0;
};

// What StatFiles found of one name.
struct FileStat {
  enum class Kind : std::uint8_t {
    kFile,    // a regular file of size bytes
    kFolder,  // a directory to enter
    kOther,   // anything not counted (a link, a device...)
    kGone,    // removed since it was listed: absent, as everywhere
    kFailed,  // could not be examined: error holds the system's code
  };
  Kind kind = Kind::kOther;
  std::uint64_t size = 0;
  int error = 0;
  // For a file: how many names it has, and what it is (device and inode), where the system
  // tells; only read when links > 1.
  std::uint32_t links = 1;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
};

// Receives the entries of one listing, one call each, in the order the directory gives them.
class ListingSink {
 public:
  virtual void Entry(const ListingEntry& entry) = 0;

 protected:
  ~ListingSink() = default;
};

// A folder opened for the sum, or why not.
struct OpenedFolder {
  enum class Outcome : std::uint8_t {
    kOpened,      // handle is open until Close
    kNotAFolder,  // gone, now a link or a file, or another mount: not below its parent
    kFailed,      // could not be opened: error holds the system's code
  };
  Outcome outcome = Outcome::kFailed;
  DirectoryHandle handle = 0;
  int error = 0;
};

class DirectoryLister {
 public:
  virtual ~DirectoryLister() = default;

  // The top of the sum, open for the lister's whole life (the sizer never closes it).
  virtual DirectoryHandle Top() const = 0;
  // Opens folder (named folder.name) inside folder.parent, whose handle is open, without
  // following a link.
  virtual OpenedFolder OpenChild(const SizedFolder& folder) = 0;
  // Gives every entry of the directory that may count, except "." and "..". Returns 0, or the
  // system's code of the failure that stopped the listing (the entries before it are given);
  // a directory removed while it is read ends its listing without a failure. scratch is the
  // calling thread's, kept from one call to the next.
  virtual int List(DirectoryHandle directory, std::vector<char>& scratch, ListingSink& sink) = 0;
  // What each of count names (NUL-separated in names, entries of the directory's listing) is:
  // one FileStat each, into stats.
  virtual void StatFiles(DirectoryHandle directory, const char* names, std::size_t count,
                         FileStat* stats) = 0;
  // A handle OpenChild gave.
  virtual void Close(DirectoryHandle directory) = 0;
  // What folder, open as directory (its handle, or Top()), is, as rules ask; called once per
  // directory by the thread that lists it, just before the listing. By default nothing is
  // known.
  virtual FolderFacts FactsOf(const SizedFolder& folder, DirectoryHandle directory,
                              const SizeRules& rules) {
    (void)folder;
    (void)directory;
    (void)rules;
    return {};
  }
};

}  // namespace platform
