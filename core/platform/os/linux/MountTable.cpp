// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/linux/MountTable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/os/linux/DirectoryReader.h"
#include "platform/os/posix/PathText.h"
#include "platform/os/posix/SystemError.h"
#include "platform/os/posix/UniqueFd.h"

namespace platform::posix {

namespace {

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// Gives -1 for a character that is no hex digit; DecodeUdevName tests for that before it combines
// two digits.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// udev writes characters unsafe in a file name as \xNN in by-label link names.
std::string DecodeUdevName(std::string_view name) {
  std::string decoded;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // The bound keeps both digits inside the name, so an escape cut short at the end is copied as
    // it stands. In "My\x20Disk" the digits 2 and 0 give 2 * 16 + 0 = 32, a space.
    if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
        HexValue(name[i + 2]) >= 0 && HexValue(name[i + 3]) >= 0) {
      decoded += static_cast<char>(HexValue(name[i + 2]) * 16 + HexValue(name[i + 3]));
      // Skips x and the two digits; the loop's own step passes the backslash.
      i += 3;
    } else {
      decoded += name[i];
    }
  }
  return decoded;
}

// Empty when the path does not resolve, so a caller comparing two results must rule out the empty
// one first. Given a null buffer, realpath allocates the result, which is freed here once copied.
std::string RealPath(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return {};
  std::string result(resolved);
  std::free(resolved);
  return result;
}

// The fields are views into line and live only as long as its text. Runs of spaces give no empty
// fields.
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t pos = 0;
  while (pos < line.size()) {
    std::size_t end = line.find(' ', pos);
    if (end == std::string_view::npos) end = line.size();
    if (end > pos) fields.push_back(line.substr(pos, end - pos));
    pos = end + 1;
  }
  return fields;
}

}  // namespace

std::string DecodeMountField(std::string_view field) {
  std::string decoded;
  decoded.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    // Three octal digits make one byte: \040 is 0 * 64 + 4 * 8 + 0 = 32, a space. A decoded
    // backslash is not looked at again, so it cannot start another escape.
    if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) &&
        IsOctal(field[i + 2]) && IsOctal(field[i + 3])) {
      decoded += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                   (field[i + 3] - '0'));
      i += 3;
    } else {
      decoded += field[i];
    }
  }
  return decoded;
}

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
  // Fields: id parent major:minor root mountpoint options [optional fields...] - type source
  // superoptions
  std::vector<MountEntry> mounts;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    // A last line without a newline is still parsed.
    if (end == std::string_view::npos) end = text.size();
    std::vector<std::string_view> fields = SplitFields(text.substr(pos, end - pos));
    pos = end + 1;

    // Six fixed fields come first, then any number of optional ones, so the "-" has to be searched
    // for. In "36 35 8:1 / /mnt rw shared:1 - ext4 /dev/sda1 rw" it is field 7, the type field 8
    // and the source field 9.
    std::size_t separator = 6;
    while (separator < fields.size() && fields[separator] != "-") ++separator;
    // Without a "-" the search stops at or past the end, so this also drops such lines, and blank
    // ones.
    if (fields.size() < 6 || separator + 2 >= fields.size()) continue;

    MountEntry mount;
    std::string_view device = fields[2];
    std::size_t colon = device.find(':');
    if (colon == std::string_view::npos) continue;
    mount.major = static_cast<unsigned>(
        std::strtoul(std::string(device.substr(0, colon)).c_str(), nullptr, 10));
    mount.minor = static_cast<unsigned>(
        std::strtoul(std::string(device.substr(colon + 1)).c_str(), nullptr, 10));
    // Decoded only after the split: a decoded space would otherwise cut a path in two.
    mount.root = DecodeMountField(fields[3]);
    mount.mountPoint = DecodeMountField(fields[4]);
    mount.fsType = DecodeMountField(fields[separator + 1]);
    mount.source = DecodeMountField(fields[separator + 2]);
    mounts.push_back(std::move(mount));
  }
  return mounts;
}

std::vector<MountEntry> ReadMountInfo(const std::string& mountInfoPath) {
  UniqueFd fd(::open(mountInfoPath.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.Valid()) throw SystemError(mountInfoPath, errno);
  std::string text;
  char chunk[16 * 1024];
  for (;;) {
    // One read may return only part of the table, so reading goes on until 0; a read interrupted
    // by a signal is repeated.
    ssize_t n = ::read(fd.Get(), chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw SystemError(mountInfoPath, errno);
    }
    if (n == 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
  }
  return ParseMountInfo(text);
}

std::optional<MountEntry> FindMount(const std::vector<MountEntry>& mounts,
                                    std::string_view mountPoint) {
  // Searched from the end, since a later line is the later mount.
  for (auto it = mounts.rbegin(); it != mounts.rend(); ++it) {
    if (it->mountPoint == mountPoint) return *it;
  }
  return std::nullopt;
}

std::string LabelOf(const MountEntry& mount, const std::string& labelDir) {
  UniqueFd dir(::open(labelDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.Valid()) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    throw SystemError(labelDir, errno);
  }
  // The source names the device as mount was told ("/dev/disk/by-uuid/...", "/dev/mapper/x");
  // the link names it relative ("../../sda1"). Both resolve to the same device node; the
  // device number is the second test, for a source that no longer resolves.
  std::string source =
      mount.source.empty() || mount.source[0] != '/' ? std::string() : RealPath(mount.source);
  dev_t device = makedev(mount.major, mount.minor);

  std::vector<char> buffer;
  DirectoryReader reader(dir.Get(), buffer);
  const char* name;
  unsigned char type;
  while (reader.Next(name, type)) {
    std::string link = ChildPath(labelDir, name);
    struct stat st {};
    // stat follows the link to the device node, whose st_rdev is the device it stands for; st_dev
    // would be the file system holding the node.
    bool sameDevice = ::stat(link.c_str(), &st) == 0 && S_ISBLK(st.st_mode) && st.st_rdev == device;
    // The empty check matters: a dangling link resolves to an empty string too and would equal an
    // unresolved source.
    if (sameDevice || (!source.empty() && RealPath(link) == source)) return DecodeUdevName(name);
  }
  // The loop ends both at the end of the folder and on a failed read; only Error() tells them
  // apart.
  if (reader.Error() != 0) throw SystemError(labelDir, reader.Error());
  return {};
}

}  // namespace platform::posix
