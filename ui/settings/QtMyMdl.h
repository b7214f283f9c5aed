// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings store with its Qt half: MyMdl over the real widgets of the options dialog,
// the shell services (the folder picker, opening a folder in the file manager) and the
// message box for settings file failures. The main window creates one at start-up:
//
//   settings::QtMyMdl myMdl(settings::QtMyMdl::DefaultSettingsFilePath());
//   myMdl.RegisterOptionControls(*optionsForm);   // one control per key, from the one frmOptions
//   myMdl.LoadSettings();
//   ... engine calls take myMdl.Settings() (a reference that stays valid) ...
//
// Tests create their own over a file in a temporary folder.
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "engine/SettingKey.h"
#include "settings/MyMdl.h"
#include "settings/OptionControl.h"
#include "ui/settings/OptionWidgets.h"

class QWidget;

namespace settings {

class QtMyMdl : public MyMdl {
 public:
  // Failures of the settings file are shown in a message box (SettingsFailureMessage.h);
  // SetFailureSink replaces that, for tests.
  explicit QtMyMdl(std::string settingsFilePath);

  // quillmo.ini in the program's folder; in the per-user configuration folder instead
  // (XDG_CONFIG_HOME/Quillmo, created when missing) for an installed program, and when the
  // program's folder cannot be written. Decided by the caller once, at start-up.
  static std::string DefaultSettingsFilePath();
  static std::string SettingsFilePathFor(const QString& programDir);
  // An installed program: it sits in a bin folder with ../share/quillmo beside it. Told by
  // the layout, not by whether bin can be written: root can write to /usr/bin, and so can
  // anyone to a package unpacked into a temporary folder.
  static bool IsInstalledLayout(const QString& programDir);

  using MyMdl::RegisterOptionControls;
  // Registers one option control per row of the key table, in its order, over the widget the
  // dialog offers for the row (OptionWidgets::WidgetFor). Throws std::invalid_argument, as
  // MyMdl's registration does, when a row has no widget or one of another kind. The widgets
  // must live as long as this store.
  void RegisterOptionControls(const OptionWidgets& widgets);

  // The folder picker, modal to owner, titled "フォルダを選択してください。". Returns the
  // chosen folder's full path (no trailing separator except for a root), or the empty text
  // when the user cancelled. It opens in the folder chosen last, else in the home folder.
  std::string BrowseForFolder(QWidget* owner);

  // Gives control the keyboard focus, then opens the folder in the desktop's file manager,
  // never in Quillmo (FolderOpener.h); when no file manager can be found, a message modal to
  // control's window says so, naming the folder.
  void OpenInExplorer(QWidget* control, const std::string& path);

 private:
  // The option control of the row's kind over the widget; nullptr when the widget is missing
  // or of another class.
  static std::unique_ptr<OptionControl> AdapterFor(const engine::SettingKey& key, QWidget* widget);

  std::vector<std::unique_ptr<OptionControl>> adapters_;
  QString lastFolder_;
};

}  // namespace settings
