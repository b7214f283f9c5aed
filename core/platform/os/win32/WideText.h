// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// UTF-8 (the program's strings) to UTF-16 (what the W functions of Windows take) and back.
// A Windows name may hold a surrogate without its partner, which no UTF-8 can spell: it is
// written as the three bytes its code unit would take (the generalised form known as WTF-8)
// and read back into that very code unit, so a folder with such a name is listed, sized and
// deleted under its exact name. Everything else is plain UTF-8 both ways; a malformed byte
// read as UTF-8 becomes U+FFFD, as the system's converter would make it.
#include <string>
#include <string_view>

namespace platform::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

}  // namespace platform::win32
