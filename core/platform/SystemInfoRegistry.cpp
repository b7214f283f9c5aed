// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SystemInfoRegistry.h"

#include <string>

namespace platform {

void TakeKeyValue(const RegistryValue& value, std::string& keyVal) {
  if (value.type == kRegSz) {
    keyVal = value.data;
  } else if (value.type == kRegDword) {
    // Little-endian, as the registry stores it; a short value is read as far as it goes.
    std::uint32_t number = 0;
    for (std::size_t i = 0; i < value.data.size() && i < 4; ++i) {
      number |= static_cast<std::uint32_t>(static_cast<unsigned char>(value.data[i])) << (8 * i);
    }
    keyVal = std::to_string(number);
  }
  // Any other type leaves keyVal as it was: the value was found, but it names no program.
}

bool GetKeyValue(std::uint32_t keyRoot, const std::string& keyName, const std::string& subKeyRef,
                 std::string& keyVal) {
  RegistryValue value;
  if (!ReadRegistryValue(keyRoot, keyName, subKeyRef, value)) {
    keyVal.clear();
    return false;
  }
  TakeKeyValue(value, keyVal);
  return true;
}

}  // namespace platform
