// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/QtMyMdl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QWidget>

#include "platform/PathForm.h"
#include "platform/ProgramDirectory.h"
#include "ui/settings/FolderOpener.h"
#include "ui/settings/QtCheckBox.h"
#include "ui/settings/QtFolderListBox.h"
#include "ui/settings/QtTextBox.h"
#include "ui/settings/QtUnitBox.h"
#include "ui/settings/SettingsFailureMessage.h"
#include "ui/widgets/QtText.h"

namespace settings {

namespace {

const char* const kSettingsFileName = "quillmo.ini";

// A real write test: the permission bits alone do not tell (root, read-only mounts, ACLs).
bool CanCreateFilesIn(const QString& dir) {
  QTemporaryFile probe(dir + QStringLiteral("/.quillmo-probe-XXXXXX"));
  return probe.open();
}

}  // namespace

bool QtMyMdl::IsInstalledLayout(const QString& programDir) {
  const QDir dir(programDir);
  return dir.dirName() == QStringLiteral("bin") &&
         QFileInfo(dir.filePath(QStringLiteral("../share/quillmo"))).isDir();
}

QtMyMdl::QtMyMdl(std::string settingsFilePath)
    : MyMdl(std::move(settingsFilePath),
            [](const SettingsFileFailure& failure) { ShowSettingsFailure(nullptr, failure); }) {}

std::string QtMyMdl::DefaultSettingsFilePath() {
  const std::string programDir = platform::ProgramDirectory();
  return SettingsFilePathFor(programDir.empty() ? QCoreApplication::applicationDirPath()
                                                : ui::ToQt(programDir));
}

std::string QtMyMdl::SettingsFilePathFor(const QString& programDir) {
  QString dir = programDir;
  if (IsInstalledLayout(dir) || !CanCreateFilesIn(dir)) {
    dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(dir);
  }
  return ui::FromQt(
      QDir::toNativeSeparators(QDir(dir).filePath(QString::fromLatin1(kSettingsFileName))));
}

void QtMyMdl::RegisterOptionControls(const OptionWidgets& widgets) {
  std::vector<std::unique_ptr<OptionControl>> adapters;
  RegisterOptionControls([&](const engine::SettingKey& key) -> OptionControl* {
    std::unique_ptr<OptionControl> adapter = AdapterFor(key, widgets.WidgetFor(key));
    if (!adapter) return nullptr;
    adapters.push_back(std::move(adapter));
    return adapters.back().get();
  });
  adapters_ = std::move(adapters);  // the old registry is gone already
}

std::unique_ptr<OptionControl> QtMyMdl::AdapterFor(const engine::SettingKey& key, QWidget* widget) {
  using Kind = engine::SettingKey::Kind;
  switch (key.kind) {
    case Kind::kUnit:
      if (auto* combo = qobject_cast<QComboBox*>(widget)) return std::make_unique<QtUnitBox>(combo);
      break;
    case Kind::kCheck:
      if (auto* box = qobject_cast<QCheckBox*>(widget)) return std::make_unique<QtCheckBox>(box);
      break;
    case Kind::kFolderList:
      if (auto* list = qobject_cast<QListWidget*>(widget))
        return std::make_unique<QtFolderListBox>(list);
      break;
    case Kind::kSizeText:
    case Kind::kNameList:
      if (auto* edit = qobject_cast<QLineEdit*>(widget)) return std::make_unique<QtTextBox>(edit);
      break;
  }
  return nullptr;
}

std::string QtMyMdl::BrowseForFolder(QWidget* owner) {
  QFileDialog dialog(owner, QStringLiteral("フォルダを選択してください。"));
  dialog.setObjectName(QStringLiteral("BrowseForFolder"));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Qt's own dialog on every platform, so it looks and behaves the same and tests can drive it.
  dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  if (owner != nullptr) dialog.setWindowModality(Qt::WindowModal);
  dialog.setDirectory(QFileInfo(lastFolder_).isDir() ? lastFolder_ : QDir::homePath());

  if (dialog.exec() != QDialog::Accepted) return std::string();
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::string();
  QFileInfo info(chosen.first());
  if (!info.isDir()) return std::string();  // only a real folder can be chosen
  QString path = QDir::cleanPath(info.absoluteFilePath());
  std::string chosenPath = ui::FromQt(QDir::toNativeSeparators(path));
  // What the window and the options take from here must name one place whatever the working
  // directory; the tidied absolute path always does, and anything else is no choice.
  if (!platform::IsPlainAbsolutePath(chosenPath)) return std::string();
  lastFolder_ = path;
  return chosenPath;
}

void QtMyMdl::OpenInExplorer(QWidget* control, const std::string& path) {
  if (control != nullptr) control->setFocus(Qt::OtherFocusReason);
  // A folder deleted meanwhile is the file manager's to report; only no file manager is ours.
  const FolderOpener::Result opened =
      FolderOpener::Open(QDir::fromNativeSeparators(ui::ToQt(path)));
  if (opened.way != FolderOpener::Way::kNone) return;
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Quillmo"), opened.message, QMessageBox::Ok,
                  control != nullptr ? control->window() : nullptr);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace settings
