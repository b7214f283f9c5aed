// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lenient reading of a size text that the options dialog uses to compare its minimum and
// maximum while the user types. It never fails: it reads as much of the text as forms a
// number and gives 0 when nothing does. The engine reads the same texts strictly when it
// applies the bounds, so the two can disagree ("1,000" is 1 here and no number there).
//
// Standard C++ only, so it can be checked as a table without a window.
#include <string_view>

namespace ui {

// 1. Blanks, tabs and line feeds are dropped wherever they stand ("1 000" reads 1000).
// 2. A text starting with "&H" or "&O" (either case) is a whole number in base 16 or 8, up to
//    the first character that is no digit of that base ("&H1F" is 31, "&HFFFF" is 65535).
// 3. Otherwise the longest beginning that forms a number: an optional sign, decimal digits
//    with at most one "." as decimal point, an optional exponent (E or e, optional sign,
//    digits). "12abc" is 12, "1,000" is 1 (the comma ends it), "1e3" is 1000, "1e" is 1.
// 4. No number at the beginning: 0.
// Only the ASCII digits count: full-width digits typed through an input method end the
// number, as they do for the engine's reading. A number too large for a double reads as
// infinity (with its sign), one too small as 0.
double LenientNumber(std::string_view text);

}  // namespace ui
