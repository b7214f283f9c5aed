// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ListCommandMain.h"

#include <QCoreApplication>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/ListCommand.h"
#include "engine/Messages.h"
#include "engine/SettingKeys.h"
#include "platform/FileAccess.h"
#include "platform/FileSystem.h"
#include "platform/Terminal.h"
#include "platform/text/ShownText.h"
#include "settings/MyMdl.h"
#include "ui/CommandLine.h"
#include "ui/settings/QtMyMdl.h"

namespace ui {

namespace {

// The settings map of the window's settings file. A missing file means the first-run
// values, as the window's first run takes them, but nothing is written: a listing changes
// no file. A file that cannot be read or holds no usable record is a failure here, where
// the window would warn and go on with the defaults: a script would otherwise get a list
// made with other filters than the user's without noticing.
std::optional<engine::Settings> WindowSettings(std::string& failure) {
  // What the window's store names the per-user folder after; set without an application
  // object, which this path never makes.
  QCoreApplication::setApplicationName(QStringLiteral("Quillmo"));
  const std::string path = settings::QtMyMdl::DefaultSettingsFilePath();
  engine::Settings defaults;
  for (const engine::SettingKey& key : engine::SettingKeys::kAll)
    defaults.Set(key.name, key.DefaultValue());
  try {
    if (!platform::ReadFileIfExists(path)) return defaults;
  } catch (const platform::FsError& error) {
    failure = engine::messages::SettingsNotUsable(platform::ShownText(path), error.Reason());
    return std::nullopt;
  }
  std::optional<std::string> reason;
  settings::MyMdl store(path, [&reason](const settings::SettingsFileFailure& problem) {
    if (problem.operation != settings::SettingsFileFailure::Operation::kWrite)
      reason = problem.reason;
  });
  store.LoadSettings();
  if (reason) {
    failure = engine::messages::SettingsNotUsable(platform::ShownText(path), *reason);
    return std::nullopt;
  }
  return store.Settings();
}

}  // namespace

int RunListCommand(const std::vector<std::string>& arguments) {
  const engine::ParsedListArguments parsed = engine::ParseListArguments(arguments);
  if (parsed.help) {
    std::cout << HelpText().toStdString() << std::flush;
    return engine::kListDone;
  }
  if (!parsed.request) {
    std::cerr << "quillmo: " << parsed.usageError << "\n使い方は quillmo --help で表示します。\n"
              << std::flush;
    return engine::kListBadUsage;
  }
  std::optional<engine::Settings> op;
  if (parsed.request->noFilters) {
    op = engine::NoFilterSettings();
  } else {
    std::string failure;
    op = WindowSettings(failure);
    if (!op) {
      std::cerr << "quillmo: " << failure << '\n' << std::flush;
      return engine::kListFailed;
    }
  }
  // The progress line only where someone watches it: a terminal, rewritten in place.
  std::function<void(const std::string&)> progress;
  if (platform::StandardErrorIsTerminal()) {
    progress = [](const std::string& line) { std::cerr << '\r' << line << "\x1b[K" << std::flush; };
  }
  const std::unique_ptr<platform::FileSystem> fs = platform::CreateFileSystem();
  return engine::RunList(*parsed.request, *fs, *op, std::cout, std::cerr, progress);
}

}  // namespace ui
