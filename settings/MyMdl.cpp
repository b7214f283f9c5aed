// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/MyMdl.h"

#include <cerrno>
#include <optional>
#include <stdexcept>

#include "platform/FileAccess.h"
#include "platform/FsError.h"
#include "platform/text/SystemErrorText.h"

namespace settings {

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
  if (!leftoversCleared_) {
    // Saves killed in an earlier run may have left temporary files. A save of this run
    // leaves none (it removes its own when it fails), so what carries this process's id is
    // an earlier process's too.
    platform::RemoveLeftoverTemporaries(path_);
    leftoversCleared_ = true;
  }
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
  loaded.Reserve(parsed.records.size());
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

engine::Settings MyMdl::ValuesOfControls(std::vector<SettingsRecord>* records) {
  engine::Settings values;
  for (const auto& [key, control] : optionControls_.Entries()) {
    engine::SettingValue value = control->ValueToSave();
    values.Set(key, value);
    if (records != nullptr) records->push_back({key, std::move(value)});
  }
  return values;
}

engine::Settings MyMdl::ValuesOfControlsAsTheyAre() const {
  engine::Settings values;
  for (const auto& [key, control] : optionControls_.Entries()) {
    values.Set(key, control->CurrentValue());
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
  if (onFailure_)
    onFailure_({SettingsFileFailure::Operation::kNoRecords, path_, NoRecordReason(bytes)});
}

void MyMdl::ApplyToControl(const std::string& key, const engine::SettingValue& value) {
  if (OptionControl* control = optionControls_.Find(key)) control->TakeValue(value);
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
