#include "settings/MyMdl.h"

#include "platform/text/SystemErrorText.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "platform/FsError.h"
#include "settings/CheckBox.h"
#include "settings/FolderListBox.h"
#include "platform/FileAccess.h"
#include "settings/TextBox.h"
#include "settings/UnitBox.h"

namespace settings {

namespace {

constexpr char kFolderEnd = '|';

std::string TextOf(const engine::SettingValue& value) {
  if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
  return std::get<std::string>(value);
}

// A number, or a text that reads as a whole decimal number (blanks around it allowed), as a
// hand-edited file may hold; the engine reads such texts the same way.
std::optional<std::int64_t> WholeNumberOf(const engine::SettingValue& value) {
  if (const auto* number = std::get_if<std::int64_t>(&value)) return *number;
  std::string_view text = std::get<std::string>(value);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int64_t number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

std::optional<int> InRange(const engine::SettingValue& value, int low, int high) {
  std::optional<std::int64_t> number = WholeNumberOf(value);
  if (!number || *number < low || *number > high) return std::nullopt;
  return static_cast<int>(*number);
}

}  // namespace

MyMdl::MyMdl(std::string settingsFilePath, FailureSink onFailure)
    : path_(std::move(settingsFilePath)), onFailure_(std::move(onFailure)) {}

void MyMdl::RegisterOptionControls(const std::vector<OptionControl*>& controls) {
  settings::OptionControls registry;
  for (OptionControl* control : controls) {
    if (control == nullptr) throw std::invalid_argument("an option control is missing");
    std::string tag = control->Tag();
    if (!registry.Add(tag, *control)) {
      throw std::invalid_argument("option control tag \"" + tag + "\" is empty or used twice");
    }
  }
  optionControls_ = std::move(registry);
  defaults_ = ValuesOfControlsAsTheyAre();
}

void MyMdl::LoadSettings() {
  std::optional<std::string> bytes;
  try {
    bytes = platform::ReadFileIfExists(path_);
    if (!bytes) {
      // No file yet: write the controls' values (on the first run, the dialog's defaults).
      if (!Save()) return;
      bytes = platform::ReadFileIfExists(path_);
      if (!bytes) throw platform::FsError(path_, ENOENT, platform::SystemErrorReason(ENOENT));
    }
  } catch (const platform::FsError& error) {
    KeepValuesAfterFailedRead(error.Reason());
    return;
  }

  ParsedSettingsFile parsed = ParseSettingsFile(*bytes);
  if (parsed.records.empty() && !bytes->empty()) {
    UseDefaultsForUnusableFile(*bytes);
    return;
  }
  reportedUnusable_.reset();
  engine::Settings loaded;
  for (const SettingsRecord& record : parsed.records) {
    loaded.Set(record.key, record.value);
    ApplyToControl(record.key, record.value);
  }
  settings_ = std::move(loaded);
}

void MyMdl::SaveSettings() { Save(); }

bool MyMdl::Save() {
  std::vector<SettingsRecord> records;
  settings_ = ValuesOfControls(&records);
  try {
    platform::ReplaceFileContents(path_, FormatSettingsFile(records));
  } catch (const platform::FsError& error) {
    if (onFailure_) onFailure_({SettingsFileFailure::Operation::kWrite, path_, error.Reason()});
    return false;
  }
  return true;
}

namespace {

// A control's value as the file stores it; nothing for a control of no known kind. With
// selectNone, a unit box without a selection is first set to 0 ("なし"), as a save does;
// otherwise it only reads as 0.
std::optional<engine::SettingValue> ValueOf(OptionControl* control, bool selectNone) {
  if (auto* text = dynamic_cast<TextBox*>(control)) return text->Text();
  if (auto* unit = dynamic_cast<UnitBox*>(control)) {
    if (unit->Index() == UnitBox::kNoSelection) {
      if (!selectNone) return std::int64_t{0};
      unit->SetIndex(0);
    }
    return std::int64_t{unit->Index()};
  }
  if (auto* check = dynamic_cast<CheckBox*>(control)) return std::int64_t{check->Value()};
  if (auto* list = dynamic_cast<FolderListBox*>(control)) {
    std::string joined;
    for (int i = 0; i < list->Count(); ++i) {
      joined += list->Item(i);
      joined += kFolderEnd;
    }
    return joined;
  }
  return std::nullopt;
}

}  // namespace

engine::Settings MyMdl::ValuesOfControls(std::vector<SettingsRecord>* records) {
  engine::Settings values;
  for (const auto& [key, control] : optionControls_.Entries()) {
    std::optional<engine::SettingValue> value = ValueOf(control, true);
    if (!value) continue;
    values.Set(key, *value);
    if (records != nullptr) records->push_back({key, std::move(*value)});
  }
  return values;
}

engine::Settings MyMdl::ValuesOfControlsAsTheyAre() const {
  engine::Settings values;
  for (const auto& [key, control] : optionControls_.Entries()) {
    if (std::optional<engine::SettingValue> value = ValueOf(control, false)) values.Set(key, std::move(*value));
  }
  return values;
}

void MyMdl::UseDefaultsForUnusableFile(const std::string& bytes) {
  for (const auto& [key, value] : defaults_.Entries()) ApplyToControl(key, value);
  settings_ = defaults_;
  // Told once for the same content: every showing of the options dialog and キャンセル read
  // the file again, and the user has heard of it already.
  if (reportedUnusable_ == bytes) return;
  reportedUnusable_ = bytes;
  if (onFailure_) onFailure_({SettingsFileFailure::Operation::kNoRecords, path_, NoRecordReason(bytes)});
}

void MyMdl::ApplyToControl(const std::string& key, const engine::SettingValue& value) {
  OptionControl* control = optionControls_.Find(key);
  if (control == nullptr) return;
  if (auto* text = dynamic_cast<TextBox*>(control)) {
    text->SetEnabled(true);
    text->SetText(TextOf(value));
  } else if (auto* unit = dynamic_cast<UnitBox*>(control)) {
    if (auto index = InRange(value, UnitBox::kNoSelection, UnitBox::kHighestIndex)) unit->SetIndex(*index);
  } else if (auto* check = dynamic_cast<CheckBox*>(control)) {
    if (auto checkValue = InRange(value, 0, CheckBox::kHighestValue)) check->SetValue(*checkValue);
  } else if (auto* list = dynamic_cast<FolderListBox*>(control)) {
    list->Clear();
    std::string joined = TextOf(value);
    std::size_t start = 0;
    while (start <= joined.size()) {
      std::size_t end = joined.find(kFolderEnd, start);
      if (end == std::string::npos) end = joined.size();
      if (end > start) list->Append(joined.substr(start, end - start));
      start = end + 1;
    }
  }
}

void MyMdl::KeepValuesAfterFailedRead(const std::string& reason) {
  if (onFailure_) onFailure_({SettingsFileFailure::Operation::kRead, path_, reason});
  if (settings_.Empty()) {
    settings_ = ValuesOfControls(nullptr);
    return;
  }
  // Put back what the map holds, so a cancelled edit is thrown away even now.
  for (const auto& [key, value] : settings_.Entries()) ApplyToControl(key, value);
}

}  // namespace settings
