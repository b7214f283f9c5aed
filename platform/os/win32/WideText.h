// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// UTF-8 (the program's strings) to UTF-16 (what the W functions of Windows take) and back.
// Only for text that came from the program or from the system: neither direction loses
// anything for well-formed input.
#include <string>
#include <string_view>

namespace platform::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

}  // namespace platform::win32
