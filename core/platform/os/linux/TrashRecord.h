// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the trash writes beside a folder it takes: the record in info/ that the desktop's trash
// restores from, and the line of the trash's cache of folder sizes. Used by FreedesktopTrash,
// which decides where they go; everything here works relative to the trash's open folders.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace platform::posix {

// The bytes of a path as a record keeps them: letters, digits, "-._~" and "/" as they are,
// every other byte as %XX (upper-case hex), so any name the file system holds survives.
std::string EscapeTrashPath(std::string_view path);

// The whole record: the group line, Path (already escaped) and the local time of the move.
std::string TrashRecordText(const std::string& escapedPath, std::time_t when);

// Creates info/<name>.trashinfo (infoFd) exclusively, writes text whole and flushes it to the
// disk. Returns 0, or the errno: EEXIST when the name is taken (nothing was touched), any
// other when the record could not be written whole (it is removed again then). *modified
// receives the record's modification time, which the size cache keys on.
int WriteTrashRecord(int infoFd, const std::string& name, const std::string& text,
                     std::int64_t* modified);

// Removes info/<name>.trashinfo.
void RemoveTrashRecord(int infoFd, const std::string& name);

// The disk space a tree takes (the blocks of everything in it, the folder itself included,
// each hard-linked file once), not following links and staying on its file system. False when
// some part of it cannot be read.
bool TreeDiskUsage(int dirFd, const std::string& name, std::uint64_t& bytes);

// Appends the line "size mtime escaped-name" for files/<name> to <trash>/directorysizes
// (made when missing). Lines of items that have left stay: the cache's readers take a line
// only while its time is that of the item's record. Returns 0 or the errno.
int UpdateDirectorySizes(int trashFd, const std::string& name, std::uint64_t size,
                         std::int64_t recordModified);

}  // namespace platform::posix
