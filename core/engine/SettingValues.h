// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a setting's value, the same way wherever it is read: the engine judging a folder,
// the settings store filling an option control. A value is a number or a text, whichever the
// file held; a hand-edited file may hold a number as a text or the other way round.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Settings.h"

namespace engine {

// The text without the blanks (spaces and tabs) around it.
std::string_view TrimBlanks(std::string_view text);

// A text setting; a number stored there stands for its decimal digits.
std::string TextOf(const SettingValue& value);

// A number as stored, or a text that reads as a whole decimal number (blanks around it and a
// leading + allowed). Anything else, a number out of 64-bit range included, is no number.
std::optional<std::int64_t> WholeNumberOf(const SettingValue& value);

}  // namespace engine
