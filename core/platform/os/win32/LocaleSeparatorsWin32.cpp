// SPDX-License-Identifier: GPL-3.0-or-later
// The separators of the user's locale as Windows keeps them (Control Panel, Region), read
// anew on every call so a change there applies at once.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/text/NumberFormat.h"

namespace platform {

namespace {

// Only a one-byte (ASCII) separator fits the callers' char; none, or a longer one (a
// no-break space), gives the fallback.
char LocaleCharacterOr(LCTYPE what, char fallback) {
  wchar_t text[8] = {};
  int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, what, text, 8);
  if (length != 2 || text[0] == L'\0' || text[0] >= 0x80) return fallback;  // length counts the NUL
  return static_cast<char>(text[0]);
}

}  // namespace

char GroupingSeparator() { return LocaleCharacterOr(LOCALE_STHOUSAND, ','); }

char DecimalSeparator() { return LocaleCharacterOr(LOCALE_SDECIMAL, '.'); }

}  // namespace platform
