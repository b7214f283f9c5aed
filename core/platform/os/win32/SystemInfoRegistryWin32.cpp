// SPDX-License-Identifier: GPL-3.0-or-later
// The registry read behind the about dialog's system information button on Windows.
//
// The key is opened with KEY_READ only: reading two values needs no more, and a key opened
// with write access is refused to a user without administrator rights, which would make the
// button fail for exactly the users who need it.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

#include "platform/SystemInfoRegistry.h"
#include "platform/os/win32/WideText.h"

namespace platform {
namespace {

// Closes the key however the read ends.
class KeyHandle {
 public:
  KeyHandle() = default;
  ~KeyHandle() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  KeyHandle(const KeyHandle&) = delete;
  KeyHandle& operator=(const KeyHandle&) = delete;
  HKEY* Out() { return &key_; }
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

bool ReadRegistryValue(std::uint32_t keyRoot, const std::string& keyName,
                       const std::string& valueName, RegistryValue& value) {
  // The predefined root keys are handle values (HKEY_LOCAL_MACHINE is 0x80000002); the cast
  // goes through a signed 32-bit value so it sign-extends as the headers' own definition does.
  HKEY root = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(keyRoot)));
  KeyHandle key;
  if (RegOpenKeyExW(root, win32::Widen(keyName).c_str(), 0, KEY_READ, key.Out()) != ERROR_SUCCESS) {
    return false;
  }

  // The buffer is zero-filled, so a text stored without its closing NUL still reads cleanly.
  BYTE buffer[kRegistryValueLimit] = {};
  DWORD size = sizeof buffer;
  DWORD type = 0;
  if (RegQueryValueExW(key.Get(), win32::Widen(valueName).c_str(), nullptr, &type, buffer, &size) !=
      ERROR_SUCCESS) {
    return false;  // missing, or larger than the buffer (ERROR_MORE_DATA)
  }
  if (size > sizeof buffer) size = sizeof buffer;

  value.type = type;
  if (type == REG_SZ) {
    const auto* text = reinterpret_cast<const wchar_t*>(buffer);
    std::size_t count = size / sizeof(wchar_t);
    if (count > 0 && text[count - 1] == L'\0') --count;
    value.data = win32::Narrow(std::wstring_view(text, count));
  } else {
    value.data.assign(reinterpret_cast<const char*>(buffer), size);
  }
  return true;
}

}  // namespace platform
