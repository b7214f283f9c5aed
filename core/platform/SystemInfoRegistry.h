// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two registry values through which the about dialog finds the system information tool.
//
// On Windows the values are read from the real registry (platform/os/win32). Linux has no
// registry, so platform/os/posix stands in for exactly these values:
//   HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shared Tools\MSINFO, value "PATH":
//     the full path of the first system information program found on PATH (see
//     kSystemInfoTools), absent when none is installed;
//   HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shared Tools Location, value "MSINFO": always absent.
// Every other key or value is absent there.
//
// GetKeyValue is the about dialog's lookup; ReadRegistryValue is the raw read each platform
// supplies. Texts are UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

inline constexpr std::uint32_t kHkeyLocalMachine = 0x80000002;

// Value types as the registry numbers them.
inline constexpr std::uint32_t kRegSz = 1;     // a text
inline constexpr std::uint32_t kRegDword = 4;  // a 32-bit number, little-endian

// At most this many bytes of a value's data are read; a longer value counts as unreadable.
inline constexpr std::size_t kRegistryValueLimit = 1024;

// The key and values the about dialog asks for.
inline constexpr const char* kMsinfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
inline constexpr const char* kMsinfoPathValue = "PATH";
inline constexpr const char* kSharedToolsLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
inline constexpr const char* kMsinfoFolderValue = "MSINFO";

struct RegistryValue {
  std::uint32_t type = 0;
  // A text value (kRegSz): its text without the closing NUL. Any other type: the raw bytes.
  std::string data;
};

// Opens keyName below keyRoot for reading only and reads the value valueName into value.
// False when the key cannot be opened, the value does not exist, or its data are longer than
// kRegistryValueLimit bytes. Implemented once per platform.
bool ReadRegistryValue(std::uint32_t keyRoot, const std::string& keyName,
                       const std::string& valueName, RegistryValue& value);

// The about dialog's lookup. On success keyVal takes the value's text (a text value), the
// decimal digits of the number (a 32-bit number), or keeps what it held (any other type), and
// the answer is true. On failure keyVal becomes empty and the answer is false.
bool GetKeyValue(std::uint32_t keyRoot, const std::string& keyName, const std::string& subKeyRef,
                 std::string& keyVal);

// The part of GetKeyValue that turns a value that was read into keyVal (see above).
void TakeKeyValue(const RegistryValue& value, std::string& keyVal);

// The system information programs the POSIX stand-in looks for, in order of preference: the
// dedicated hardware and system overviews first, then a general system monitor.
inline constexpr const char* kSystemInfoTools[] = {
    "kinfocenter", "hardinfo2", "hardinfo", "cpu-x", "gnome-system-monitor",
};

}  // namespace platform
