// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings store: the registry of the options dialog's option controls, the settings map
// that the engine reads, and quillmo.ini, which carries the settings from one run to the
// next. The program creates one (as QtMyMdl, which adds the Qt widgets and the shell
// services) at start-up; tests create their own over a file in a temporary folder.
//
// The first LoadSettings also removes the temporary files that saves killed in an earlier run
// left beside the file (platform::RemoveLeftoverTemporaries says which it takes).
//
// Values move in both directions: LoadSettings brings the file into the map and into the
// controls (writing the file from the controls first when there is none), SaveSettings
// writes the controls' values to the file and makes the map from them. Each replaces the
// map by assignment, so a reference to Settings() stays valid for the store's whole life.
//
// When the file cannot be read or written, the store tells the failure sink (the Qt half
// shows a message box) and goes on with the values it has:
//  - a failed save leaves the old file untouched; the map still takes the controls' values,
//    so what the user confirmed applies for this run;
//  - a failed load changes no value: the controls are set back to the map's values (so a
//    cancelled edit is still thrown away); a map that holds nothing yet takes the controls'
//    values, so the engine has every setting.
//
// A file that is not empty but holds no usable record at all (written in UTF-16, lines ended
// by CR alone, another program's file) is reported with the reason, and the controls and the
// map take the built-in defaults, the values the controls held when they were registered (a
// freshly created dialog's). The file itself is left as it is until the user saves. The
// same unusable content is reported once, not again at every reload of it.
//
// Records that cannot be used never stop a load; the rest of the file still loads:
//  - a line that does not follow the format is skipped: nothing enters the map;
//  - a record whose key no control carries enters the map and changes no control;
//  - a value a control cannot take (a unit index outside -1 to 3, a check value outside 0 to
//    2, a text that is no whole number for either) enters the map as read (the engine judges
//    it) and leaves the control as it was;
//  - a key that occurs twice keeps its first place in the map with the last value; the
//    control takes each in turn;
//  - keys the file lacks are missing from the map, and their controls keep their values.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Settings.h"
#include "settings/OptionControl.h"
#include "settings/OptionControls.h"
#include "settings/SettingsFile.h"

namespace settings {

struct SettingsFileFailure {
  // kNoRecords: the file was read, is not empty, and holds no record the store can use.
  enum class Operation { kRead, kWrite, kNoRecords };
  Operation operation;
  std::string path;    // the settings file
  std::string reason;  // the system's reason, in Japanese
};

class MyMdl {
 public:
  using FailureSink = std::function<void(const SettingsFileFailure&)>;

  // settingsFilePath: where quillmo.ini lives. onFailure hears of every file failure.
  MyMdl(std::string settingsFilePath, FailureSink onFailure);
  virtual ~MyMdl() = default;
  MyMdl(const MyMdl&) = delete;
  MyMdl& operator=(const MyMdl&) = delete;

  // Files each control under its tag, in the order given, which is also the order of the
  // records in the file; the controls' values now are the built-in defaults. Throws
  // std::invalid_argument for a null control or a tag that is empty or taken (a mistake in
  // the dialog, found by its tests).
  void RegisterOptionControls(const std::vector<OptionControl*>& controls);
  void LoadSettings();
  void SaveSettings();

  // The settings map: the records of the last load, in file order, or the values of the
  // last save, in registry order. The same object for the store's whole life.
  const engine::Settings& Settings() const { return settings_; }
  const settings::OptionControls& OptionControls() const { return optionControls_; }
  const std::string& SettingsFilePath() const { return path_; }
  void SetFailureSink(FailureSink onFailure) { onFailure_ = std::move(onFailure); }

 private:
  // The save; false when the file could not be written (reported already).
  bool Save();
  // The controls' values in registry order; a unit box without a selection is set to 0
  // ("なし") first, as the save has always done.
  engine::Settings ValuesOfControls(std::vector<SettingsRecord>* records);
  // The same values without touching a control (no selection reads as 0).
  engine::Settings ValuesOfControlsAsTheyAre() const;
  void UseDefaultsForUnusableFile(const std::string& bytes);
  void ApplyToControl(const std::string& key, const engine::SettingValue& value);
  void KeepValuesAfterFailedRead(const std::string& reason);

  std::string path_;
  FailureSink onFailure_;
  settings::OptionControls optionControls_;
  engine::Settings settings_;
  engine::Settings defaults_;
  std::optional<std::string> reportedUnusable_;  // the unusable content told to the user last
  bool leftoversCleared_ = false;  // the first load removes what killed saves left beside the file
};

}  // namespace settings
