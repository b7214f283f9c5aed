// SPDX-License-Identifier: GPL-3.0-or-later
// The admission filters: the verdict on one folder, from the settings map parsed once while it
// stays the same (AdmissionFilters).
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/FolderView.h"
#include "engine/Messages.h"
#include "engine/SettingKeys.h"
#include "engine/SettingValues.h"
#include "platform/PathForm.h"
#include "platform/text/NumberFormat.h"

namespace engine {

namespace {

constexpr std::string_view kSystemVolumeInformation = "System Volume Information";

// The value under key; a key the map lacks ends the add (a hand-edited or truncated file).
const SettingValue& Lookup(const Settings& op, std::string_view key) {
  const SettingValue* value = op.Find(key);
  if (value == nullptr) {
    throw AddError::BadSetting(std::string(key), messages::SettingMissing(std::string(key)));
  }
  return *value;
}

// A check box setting is on only when it holds the number 1.
bool IsOn(const Settings& op, std::string_view key) {
  std::optional<std::int64_t> number = WholeNumberOf(Lookup(op, key));
  return number && *number == 1;
}

// A unit index: a number, and one that fits 16 bits.
std::int64_t UnitNumber(const Settings& op, std::string_view key) {
  const SettingValue& value = Lookup(op, key);
  std::optional<std::int64_t> number = WholeNumberOf(value);
  if (!number) {
    throw AddError::BadSetting(std::string(key), messages::UnitNotANumber(TextOf(value)));
  }
  return *number;
}

std::int16_t UnitIndex(std::int64_t number, std::string_view key) {
  if (number < std::numeric_limits<std::int16_t>::min() ||
      number > std::numeric_limits<std::int16_t>::max()) {
    throw AddError::BadSetting(std::string(key), messages::UnitOutOfRange(number));
  }
  return static_cast<std::int16_t>(number);
}

// Why ToBytes could not give a number.
enum class SizeTextFault { kNotANumber, kOutOfRange };
struct SizeTextError {
  SizeTextFault fault;
};

// The strict reading of a size text: blanks around it, then an optional sign, decimal digits
// with an optional fraction after the locale's decimal separator (at least one digit in all),
// and an optional exponent (e or E, optional sign, digits). Nothing else: no grouping, no
// hexadecimal, no "inf" or "nan". The empty text is no number.
double StrictNumber(std::string_view text) {
  text = TrimBlanks(text);
  const char separator = platform::DecimalSeparator();
  std::string plain;  // the same number spelled for from_chars, which reads '.' only
  std::size_t i = 0;
  auto digits = [&] {
    std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') plain += text[i++];
    return text.substr(start, i - start);
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') plain += '-';
    ++i;
  }
  std::string_view whole = digits();
  std::string_view fraction;
  if (i < text.size() && text[i] == separator) {
    plain += '.';
    ++i;
    fraction = digits();
  }
  if (whole.empty() && fraction.empty()) throw SizeTextError{SizeTextFault::kNotANumber};
  // Decimal place of the first significant digit (1 for 1 to 9, 0 for 0.1 to 0.9, ...), to
  // tell an overflow from an underflow below.
  // 64-bit on every platform: a long has 32 bits on Windows.
  std::int64_t magnitude = 0;
  if (std::size_t first = whole.find_first_not_of('0'); first != std::string_view::npos) {
    magnitude = static_cast<std::int64_t>(whole.size() - first);
  } else if (std::size_t firstFraction = fraction.find_first_not_of('0');
             firstFraction != std::string_view::npos) {
    magnitude = -static_cast<std::int64_t>(firstFraction);
  }
  std::int64_t exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    plain += 'e';
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      negative = text[i] == '-';
      plain += text[i++];
    }
    std::string_view exponentDigits = digits();
    if (exponentDigits.empty()) throw SizeTextError{SizeTextFault::kNotANumber};
    constexpr std::int64_t kHuge = std::int64_t{1}
                                   << 40;  // far beyond any double's exponent, and safe to add
    if (std::from_chars(exponentDigits.data(), exponentDigits.data() + exponentDigits.size(),
                        exponent)
                .ec != std::errc() ||
        exponent > kHuge) {
      exponent = kHuge;
    }
    if (negative) exponent = -exponent;
  }
  if (i != text.size()) throw SizeTextError{SizeTextFault::kNotANumber};

  double value = 0;
  std::from_chars_result result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large a magnitude is an overflow; too small a one is as good as zero.
    if (magnitude + exponent > 0) throw SizeTextError{SizeTextFault::kOutOfRange};
    return 0;
  }
  if (result.ec != std::errc() || result.ptr != plain.data() + plain.size()) {
    throw SizeTextError{SizeTextFault::kNotANumber};
  }
  return value;
}

// Runs read, keeping its value or the AddError it throws.
template <typename T, typename ReadValue>
AdmissionFilters::Read<T> Keep(ReadValue&& read) {
  AdmissionFilters::Read<T> kept;
  try {
    kept.value = read();
  } catch (const AddError& error) {
    kept.error.emplace(error);
  }
  return kept;
}

}  // namespace

bool FolderView::GoesOnPastUnreadable(const Settings& op) {
  // Off when the record is absent: a map made before the setting existed keeps its add.
  const SettingValue* value = op.Find(SettingKeys::kGoOnUnreadable.name);
  if (value == nullptr) return false;
  std::optional<std::int64_t> number = WholeNumberOf(*value);
  return number && *number == 1;
}

int WantedAttributes(const AdmissionFilters& filters) {
  int wanted = 0;
  if (filters.readOnly.value) wanted |= platform::kAttrReadOnly;
  if (filters.hidden.value) wanted |= platform::kAttrHidden;
  if (filters.system.value) wanted |= platform::kAttrSystem;
  return wanted;
}

const AdmissionFilters& FolderView::Filters(const Settings& op) const {
  const char separator = platform::DecimalSeparator();
  if (op.Revision() == filtersRevision_ && separator == filtersSeparator_) return filters_;

  AdmissionFilters parsed;
  // Each piece names a folder as the user picked it. A piece that is no absolute path (a
  // hand-edited file, or a folder name with "|" in it cut in two) would be taken relative to
  // the working directory and exclude a folder nobody chose: it matches nothing.
  parsed.excludedFolders = Keep<std::vector<std::string>>([&] {
    const std::string list = TextOf(Lookup(op, SettingKeys::kNoDir.name));
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= list.size()) {
      std::size_t bar = list.find(SettingKey::kFolderEnd, start);
      if (bar == std::string::npos) bar = list.size();
      std::string piece = list.substr(start, bar - start);
      if (platform::IsAbsolutePath(piece)) pieces.push_back(std::move(piece));
      start = bar + 1;
    }
    return pieces;
  });
  parsed.readOnly = Keep<bool>([&] { return IsOn(op, SettingKeys::kFlrReadOnly.name); });
  parsed.hidden = Keep<bool>([&] { return IsOn(op, SettingKeys::kFlrHidden.name); });
  parsed.system = Keep<bool>([&] { return IsOn(op, SettingKeys::kFlrSystem.name); });
  // Pieces are taken exactly as typed: letter case, widths and blanks all count.
  parsed.namePieces = Keep<std::vector<std::string>>([&] {
    const std::string pieces = TextOf(Lookup(op, SettingKeys::kNoName.name));
    std::vector<std::string> kept;
    if (pieces.empty()) return kept;
    std::size_t start = 0;
    while (start <= pieces.size()) {
      std::size_t comma = pieces.find(SettingKey::kNameSeparator, start);
      if (comma == std::string::npos) comma = pieces.size();
      if (comma > start) kept.push_back(pieces.substr(start, comma - start));
      start = comma + 1;
    }
    return kept;
  });
  // A bound's failures in the order its reading meets them: the unit, then its range, then
  // the size text. A conversion failure names the size setting that holds the text.
  auto bound = [&](std::string_view unitKey, std::string_view sizeKey) {
    AdmissionFilters::Bound parsedBound;
    parsedBound.unit = Keep<std::int64_t>([&] { return UnitNumber(op, unitKey); });
    if (parsedBound.unit.error || parsedBound.unit.value == 0) return parsedBound;
    parsedBound.bytes = Keep<double>([&] {
      std::int16_t unit = UnitIndex(parsedBound.unit.value, unitKey);
      std::string text = TextOf(Lookup(op, sizeKey));
      try {
        return ToBytes(text, unit);
      } catch (const SizeTextError& error) {
        std::string reason = error.fault == SizeTextFault::kNotANumber
                                 ? messages::SizeNotANumber(text)
                                 : messages::SizeTooLarge(text);
        throw AddError::BadSetting(std::string(sizeKey), reason);
      }
    });
    return parsedBound;
  };
  parsed.min = bound(SettingKeys::kByteMin.name, SettingKeys::kSizeMin.name);
  parsed.max = bound(SettingKeys::kByteMax.name, SettingKeys::kSizeMax.name);

  filters_ = std::move(parsed);
  filtersRevision_ = op.Revision();
  filtersSeparator_ = separator;
  return filters_;
}

double FolderView::EvaluateFolder(const platform::Folder& folder, const Settings& op,
                                  std::vector<platform::FsError>* missed) const {
  // Cheap tests first; the size, which reads the whole subtree, only when all others passed.
  if (folder.Name() == kSystemVolumeInformation) return VerdictPrune;
  const AdmissionFilters& filters = Filters(op);
  if (IsExcludedFolder(folder, filters)) return VerdictPrune;
  if (HasFilteredAttribute(folder, filters)) return VerdictSkip;
  if (HasFilteredName(folder, filters)) return VerdictSkip;
  if (IsListed(folder.Path())) return VerdictSkip;
  if (missed == nullptr) return ApplySizeBounds(folder.Size(), op);
  platform::ReadableSize readable = fs_.ReadableSizeOf(folder);
  *missed = std::move(readable.missed);
  return ApplySizeBounds(readable.bytes, op);
}

bool FolderView::IsExcludedFolder(const platform::Folder& folder,
                                  const AdmissionFilters& filters) const {
  // A piece matches the same folder on disk, however either path is spelled (the service
  // compares the folders themselves); a piece naming nothing that exists matches nothing.
  for (const std::string& piece : filters.excludedFolders.Get()) {
    if (fs_.SameFolder(piece, folder.Path())) return true;
  }
  return false;
}

bool FolderView::HasFilteredAttribute(const platform::Folder& folder,
                                      const AdmissionFilters& filters) const {
  // Read at most once, and only as far as the filters in force look at it.
  std::optional<int> attributes;
  auto has = [&](int bit) {
    if (!attributes) attributes = folder.Attributes(WantedAttributes(filters));
    return (*attributes & bit) != 0;
  };
  if (filters.readOnly.Get() && has(platform::kAttrReadOnly)) return true;
  if (filters.hidden.Get() && has(platform::kAttrHidden)) return true;
  if (filters.system.Get() && has(platform::kAttrSystem)) return true;
  return false;
}

bool FolderView::HasFilteredName(const platform::Folder& folder, const AdmissionFilters& filters) {
  const std::vector<std::string>& pieces = filters.namePieces.Get();
  if (pieces.empty()) return false;
  const std::string& name = folder.Name();
  for (const std::string& piece : pieces) {
    if (name.find(piece) != std::string::npos) return true;
  }
  return false;
}

double FolderView::ApplySizeBounds(double size, const Settings& op) const {
  // Both bounds are inclusive.
  const AdmissionFilters& filters = Filters(op);
  if (filters.min.unit.Get() != 0 && size < filters.min.bytes.Get()) return VerdictSkip;
  if (filters.max.unit.Get() != 0 && size > filters.max.bytes.Get()) return VerdictSkip;
  return size;
}

double FolderView::ToBytes(const std::string& text, std::int16_t unit) {
  double factor = 0;
  switch (unit) {
    case 1:
      factor = 1;
      break;
    case 2:
      factor = 1000;
      break;
    case 3:
      factor = 1000000;
      break;
    default:
      return 0;  // not a unit the options offer: the bound is 0 bytes
  }
  double bytes = StrictNumber(text) * factor;
  if (std::isinf(bytes)) throw SizeTextError{SizeTextFault::kOutOfRange};
  return bytes;
}

bool FolderView::IsListed(const std::string& key) const {
  // A failing lookup counts as "not listed"; it never ends an add.
  try {
    return List().Find(key) != nullptr;
  } catch (...) {
    return false;
  }
}

}  // namespace engine
