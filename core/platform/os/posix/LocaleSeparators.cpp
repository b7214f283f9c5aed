// SPDX-License-Identifier: GPL-3.0-or-later
// The separators of the C library's locale, as the program set it (setlocale).
#include <clocale>

#include "platform/text/NumberFormat.h"

namespace platform {

namespace {

// Only a one-byte separator fits the callers' char; a locale that names none, or a
// multi-byte one (a narrow no-break space in UTF-8), gives the fallback.
char SingleByteOr(const char* text, char fallback) {
  if (text == nullptr || text[0] == '\0' || text[1] != '\0') return fallback;
  if (static_cast<unsigned char>(text[0]) >= 0x80) return fallback;
  return text[0];
}

}  // namespace

char GroupingSeparator() {
  // The "C" locale has no grouping separator at all, yet sizes are shown grouped: the comma
  // is what the Japanese locale, the one the interface is written for, uses.
  const std::lconv* conv = std::localeconv();
  return SingleByteOr(conv != nullptr ? conv->thousands_sep : nullptr, ',');
}

char DecimalSeparator() {
  const std::lconv* conv = std::localeconv();
  return SingleByteOr(conv != nullptr ? conv->decimal_point : nullptr, '.');
}

}  // namespace platform
