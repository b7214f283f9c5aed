// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/MyMdl.h"

#include <cerrno>
#include <optional>
#include <stdexcept>

#include "platform/FileAccess.h"
#include "platform/FsError.h"
#include "platform/text/SystemErrorText.h"
#include "settings/CheckBox.h"
#include "settings/FolderListBox.h"
#include "settings/TextBox.h"
#include "settings/UnitBox.h"
#include "settings/WindowState.h"

namespace settings {

namespace {

// Whether the control is of the kind that holds a setting of the row's kind.
bool HoldsKind(const OptionControl& control, engine::SettingKey::Kind kind) {
  using Kind = engine::SettingKey::Kind;
  switch (kind) {
    case Kind::kUnit:
      return dynamic_cast<const UnitBox*>(&control) != nullptr;
    case Kind::kCheck:
      return dynamic_cast<const CheckBox*>(&control) != nullptr;
    case Kind::kFolderList:
      return dynamic_cast<const FolderListBox*>(&control) != nullptr;
    case Kind::kSizeText:
    case Kind::kNameList:
      return dynamic_cast<const TextBox*>(&control) != nullptr;
  }
  return false;
}

}  // namespace

MyMdl::MyMdl(std::string settingsFilePath, FailureSink onFailure)
    : path_(std::move(settingsFilePath)), onFailure_(std::move(onFailure)) {}

void MyMdl::RegisterOptionControls(const ControlFor& controlFor,
                                   std::span<const engine::SettingKey> keys) {
  settings::OptionControls registry;
  engine::Settings defaults;
  engine::Settings firstRunFile;
  engine::Settings beyondDesign;
  for (const engine::SettingKey& key : keys) {
    const std::string name(key.name);
    OptionControl* control = controlFor ? controlFor(key) : nullptr;
    if (control == nullptr) throw std::invalid_argument("no option control for \"" + name + "\"");
    if (!HoldsKind(*control, key.kind)) {
      throw std::invalid_argument("the option control for \"" + name + "\" is of another kind");
    }
    if (!registry.Add(name, *control)) {
      throw std::invalid_argument("settings key \"" + name + "\" is empty or used twice");
    }
    defaults.Set(name, key.DefaultValue());
    (key.inFirstRunFile ? firstRunFile : beyondDesign).Set(name, key.DefaultValue());
  }
  optionControls_ = std::move(registry);
  defaults_ = std::move(defaults);
  firstRunFile_ = std::move(firstRunFile);
  beyondDesign_ = std::move(beyondDesign);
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
      // No file: the first run writes the built-in defaults; a file removed later is written
      // again from the controls, as the user's save would.
      if (!(settings_.Empty() ? WriteFirstRun() : Save())) return;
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
  // A setting added beyond the designed ones that the file does not hold yet has its
  // first-run value (a designed one the file lacks stays missing, as it always has).
  for (const auto& [key, value] : beyondDesign_.Entries()) {
    if (loaded.Find(key) != nullptr) continue;
    loaded.Set(key, value);
    ApplyToControl(key, value);
  }
  settings_ = std::move(loaded);
}

void MyMdl::SaveSettings() { Save(); }

void MyMdl::KeepRecords(const std::vector<SettingsRecord>& records) {
  if (records.empty()) return;
  try {
    const std::optional<std::string> bytes = platform::ReadFileIfExists(path_);
    if (!bytes) return;
    if (const std::optional<std::string> changed = WithRecords(*bytes, records))
      platform::ReplaceFileContents(path_, *changed);
  } catch (const platform::FsError& error) {
    if (onFailure_) onFailure_({SettingsFileFailure::Operation::kWrite, path_, error.Reason()});
  }
}

bool MyMdl::Save() { return Write(ValuesOfControls()); }

// The first run's file holds the rows written by a first run; the map takes every default.
bool MyMdl::WriteFirstRun() {
  const bool written = Write(firstRunFile_);
  settings_ = defaults_;
  return written;
}

bool MyMdl::Write(engine::Settings values) {
  std::vector<SettingsRecord> records;
  records.reserve(values.Size());
  for (const auto& [key, value] : values.Entries()) records.push_back({key, value});
  settings_ = std::move(values);
  try {
    platform::ReplaceFileContents(path_, FormatSettingsFile(records));
  } catch (const platform::FsError& error) {
    if (onFailure_) onFailure_({SettingsFileFailure::Operation::kWrite, path_, error.Reason()});
    return false;
  }
  return true;
}

engine::Settings MyMdl::ValuesOfControls() {
  engine::Settings values;
  values.Reserve(optionControls_.Size());
  for (const auto& [key, control] : optionControls_.Entries()) {
    values.Set(key, control->ValueToSave());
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
    settings_ = defaults_;
    return;
  }
  // Put back what the map holds, so a cancelled edit is thrown away even now.
  for (const auto& [key, value] : settings_.Entries()) ApplyToControl(key, value);
}

}  // namespace settings
