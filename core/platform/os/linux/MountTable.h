// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mount table of the process (/proc/self/mountinfo): the drives of the POSIX file-system
// service are its mount points. Read anew on every question; the file is a few kilobytes
// and mounts come and go while the program runs.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::posix {

struct MountEntry {
  unsigned major = 0;  // st_dev of the mounted file system
  unsigned minor = 0;
  std::string root;        // the folder of the source file system mounted here
  std::string mountPoint;  // where it is mounted, escapes decoded
  std::string fsType;
  std::string source;  // the device (or "tmpfs", "proc"...), escapes decoded
};

// The kernel writes space, tab, newline and backslash in mountinfo as \040, \011, \012, \134.
std::string DecodeMountField(std::string_view field);

// Parses mountinfo lines; lines that do not have the expected fields are left out.
std::vector<MountEntry> ParseMountInfo(std::string_view text);

// Reads and parses a mountinfo file. Throws FsError when it cannot be read.
std::vector<MountEntry> ReadMountInfo(const std::string& mountInfoPath);

// The mount visible at exactly this (tidied) mount point: of several mounts stacked on one
// point, the last mounted.
std::optional<MountEntry> FindMount(const std::vector<MountEntry>& mounts,
                                    std::string_view mountPoint);

// The label of a mount's file system from a folder of label links (/dev/disk/by-label, whose
// link names udev writes with \x20-style escapes): the link that resolves to the mount's
// source device. Empty when no link does or the folder does not exist. Throws FsError when
// the folder exists but cannot be read.
std::string LabelOf(const MountEntry& mount, const std::string& labelDir);

}  // namespace platform::posix
