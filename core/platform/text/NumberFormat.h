// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Number texts shared by the engine and the windows.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The size text: a whole number with the digits grouped in threes by the grouping separator
// (1,234,567; 0 as "0"). Values are rounded to whole numbers; negatives in parentheses.
std::string FormatSize(double bytes);

// The mark before a size that is a lower bound ("≧1,234": at least that much; what could not
// be read below the folder is not in it). The size texts below keep it where they find it:
// before the grouped number, after the padded one (so padded texts still compare as their
// numbers, a marked size after an equal unmarked one).
inline constexpr std::string_view kAtLeastMark = "\xE2\x89\xA7";  // U+2267
// Whether the size text carries the mark, at either end.
bool IsAtLeastSize(std::string_view sizeText);

// The number a size text stands for, grouped (1,234,567) or padded (00000000000001234567):
// its digits, grouping separators and the lower bound's mark passed over. Nothing for a text that
// holds anything else, or a number beyond 64 bits.
std::optional<std::uint64_t> SizeTextValue(std::string_view text);

// Digits of the padded form: the longest 64-bit number has 20.
inline constexpr std::size_t kPaddedSizeDigits = 20;

// The padded form a size takes while the list is sorted by size: the size text's number with
// at least 20 digits, zero-filled, no grouping, so that texts of equal length compare as
// their numbers. Nothing for a text that is no size text (digits and grouping separators).
// Worked on the digits themselves, so a size of any length keeps its exact value.
std::optional<std::string> PaddedSizeText(std::string_view sizeText);
// The grouped form again, as FormatSize writes the same number. Nothing for a text that is
// no size text.
std::optional<std::string> GroupedSizeText(std::string_view sizeText);

// The plain number-to-text conversion for counts: digits only, no grouping, no decimal point.
std::string CountText(double count);

// The grouping separator used by FormatSize (the user's locale; "," for the Japanese locale).
char GroupingSeparator();
// The decimal separator of the user's locale.
char DecimalSeparator();

}  // namespace platform
