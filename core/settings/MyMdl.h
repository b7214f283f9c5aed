// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings store: the registry of the options dialog's option controls, the settings map
// that the engine reads, and quillmo.ini, which carries the settings from one run to the
// next. The program creates one (as QtMyMdl, which adds the Qt widgets and the shell
// services) at start-up; tests create their own over a file in a temporary folder.
//
// The key table (engine/SettingKeys.h) drives it: registration takes, for each row in the
// table's order, the control the dialog offers for that key, and the built-in defaults are
// the rows' first-run values. Nothing of the settings is read back from the controls but
// their values.
//
// The first LoadSettings also removes the temporary files that saves killed in an earlier run
// left beside the file (platform::RemoveLeftoverTemporaries says which it takes).
//
// Values move in both directions: LoadSettings brings the file into the map and into the
// controls, SaveSettings writes the controls' values to the file and makes the map from them.
// Each replaces the map by assignment, so a reference to Settings() stays valid for the
// store's whole life. A load that finds no file writes one first: the built-in defaults while
// the map holds nothing yet (the first run), else the controls' values, as a save does (the
// file was removed while the program ran).
//
// When the file cannot be read or written, the store tells the failure sink (the Qt half
// shows a message box) and goes on with the values it has:
//  - a failed save leaves the old file untouched; the map still takes the controls' values,
//    so what the user confirmed applies for this run;
//  - a failed load changes no value: the controls are set back to the map's values (so a
//    cancelled edit is still thrown away); a map that holds nothing yet takes the built-in
//    defaults, so the engine has every setting.
//
// A file that is not empty but holds no usable record at all (written in UTF-16, lines ended
// by CR alone, another program's file) is reported with the reason, and the controls and the
// map take the built-in defaults. The file itself is left as it is until the user saves. The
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
//  - keys the file lacks are missing from the map, and their controls keep their values;
//    a setting added beyond the designed ones (its row not in the first run's file) takes its
//    first-run value instead.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/SettingKey.h"
#include "engine/SettingKeys.h"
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
  // The option control that holds a setting; nullptr when the dialog offers none for it.
  using ControlFor = std::function<OptionControl*(const engine::SettingKey&)>;

  // settingsFilePath: where quillmo.ini lives. onFailure hears of every file failure.
  MyMdl(std::string settingsFilePath, FailureSink onFailure);
  virtual ~MyMdl() = default;
  MyMdl(const MyMdl&) = delete;
  MyMdl& operator=(const MyMdl&) = delete;

  // Files, for every row of keys in its order (the order of the records in the file), the
  // control that controlFor gives for it under the row's name; the built-in defaults become
  // the rows' first-run values. Throws std::invalid_argument, and keeps the registry it had,
  // for a row without a control, a control of another kind than the row's (a unit box for a
  // unit, a check box for a check, a folder list box for the excluded folders, a text box for
  // a size or the name substrings), or a name that is empty or taken: a mistake in the dialog
  // or the table, found by their tests. Only tests give a table of their own.
  void RegisterOptionControls(const ControlFor& controlFor,
                              std::span<const engine::SettingKey> keys = engine::SettingKeys::kAll);
  void LoadSettings();
  void SaveSettings();

  // The settings map: the records of the last load, in file order, or the values of the
  // last save, in registry order. The same object for the store's whole life.
  const engine::Settings& Settings() const { return settings_; }
  const settings::OptionControls& OptionControls() const { return optionControls_; }

  // Puts the records (the window's state, after the option records) into the file as it is
  // on disk now, leaving its other bytes alone; writes nothing when the file is missing or
  // holds no record the store can read. A failure is told to the failure sink.
  void KeepRecords(const std::vector<SettingsRecord>& records);
  const std::string& SettingsFilePath() const { return path_; }
  void SetFailureSink(FailureSink onFailure) { onFailure_ = std::move(onFailure); }

 private:
  // The save of the controls' values; false when the file could not be written (reported
  // already).
  bool Save();
  // Writes the values, in their order, and makes them the map; false as for Save.
  bool Write(engine::Settings values);
  bool WriteFirstRun();
  // The controls' values in registry order; a unit box without a selection is set to 0
  // ("なし") first, as the save has always done.
  engine::Settings ValuesOfControls();
  void UseDefaultsForUnusableFile(const std::string& bytes);
  void ApplyToControl(const std::string& key, const engine::SettingValue& value);
  void KeepValuesAfterFailedRead(const std::string& reason);

  std::string path_;
  FailureSink onFailure_;
  settings::OptionControls optionControls_;
  engine::Settings settings_;
  engine::Settings defaults_;      // the registered rows' first-run values, in registry order
  engine::Settings firstRunFile_;  // those of them a first run writes
  engine::Settings beyondDesign_;  // the others: an absent record means this value
  std::optional<std::string> reportedUnusable_;  // the unusable content told to the user last
  bool leftoversCleared_ = false;  // the first load removes what killed saves left beside the file
};

}  // namespace settings
