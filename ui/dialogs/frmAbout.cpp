// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/frmAbout.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QProcess>
#include <QPushButton>
#include <QRect>
#include <QShowEvent>

#include "platform/SystemInfoRegistry.h"
#include "ui/ProgramIcon.h"
#include "ui/settings/SystemInfoTool.h"
#include "ui/widgets/QtText.h"
#include "ui/widgets/TitleBarOnly.h"
#include "ui/widgets/Twips.h"

namespace ui {

using ui::TwipsRect;
using ui::TwipsToPixels;

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmAbout"));
  ui::AskForTitleBarOnly(this);
  setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
  setFixedSize(TwipsToPixels(5085), TwipsToPixels(1155));

  // The picture sizes itself to the icon, from its designed top-left corner.
  picIcon = new QLabel(this);
  picIcon->setObjectName(QStringLiteral("picIcon"));
  const QPixmap icon = ProgramIconPixmap(32, qApp->devicePixelRatio());  // sharp at any scale
  picIcon->setPixmap(icon);
  picIcon->setGeometry(
      QRect(TwipsRect(240, 240, 540, 540).topLeft(), icon.deviceIndependentSize().toSize()));

  lblTitle = new QLabel(this);
  lblTitle->setTextFormat(Qt::PlainText);
  lblTitle->setObjectName(QStringLiteral("lblTitle"));
  lblTitle->setGeometry(TwipsRect(1050, 240, 2400, 480));
  QFont titleFont(QStringLiteral("FixedSys"));
  titleFont.setPointSizeF(13.5);
  titleFont.setStyleHint(QFont::TypeWriter);  // where FixedSys is missing, a fixed-pitch face
  lblTitle->setFont(titleFont);
  QPalette titlePalette = lblTitle->palette();
  titlePalette.setColor(QPalette::WindowText, Qt::black);
  lblTitle->setPalette(titlePalette);

  lblVersion = new QLabel(this);
  lblVersion->setTextFormat(Qt::PlainText);
  lblVersion->setObjectName(QStringLiteral("lblVersion"));
  lblVersion->setGeometry(TwipsRect(1050, 780, 2400, 225));

  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setGeometry(TwipsRect(3570, 240, 1380, 345));
  cmdOK->setDefault(true);

  cmdSysInfo = new QPushButton(QStringLiteral("ｼｽﾃﾑ情報(&S)..."), this);
  cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
  cmdSysInfo->setGeometry(TwipsRect(3585, 660, 1380, 345));

  setTabOrder(cmdOK, cmdSysInfo);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);

  Load();
}

QString frmAbout::VersionText(int major, int minor, int revision) {
  return QStringLiteral("ﾊﾞｰｼﾞｮﾝ ") + QString::number(major) + QLatin1Char('.') +
         QString::number(minor) + QLatin1Char('.') + QString::number(revision);
}

void frmAbout::Load() {
  setWindowTitle(kProgramTitle + QStringLiteral("のﾊﾞｰｼﾞｮﾝ情報"));
  lblVersion->setText(
      VersionText(QUILLMO_VERSION_MAJOR, QUILLMO_VERSION_MINOR, QUILLMO_VERSION_PATCH));
  lblTitle->setText(kProgramTitle);
}

void frmAbout::showEvent(QShowEvent* event) {
  // The dialog is reused: each showing begins as a freshly loaded one.
  Load();
  cmdOK->setFocus(Qt::OtherFocusReason);
  QDialog::showEvent(event);
}

void frmAbout::keyPressEvent(QKeyEvent* event) {
  // OK is the cancel button as well: Escape presses it.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    cmdOK->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool frmAbout::GetKeyValue(std::uint32_t keyRoot, const QString& keyName, const QString& subKeyRef,
                           QString& keyVal) {
  std::string value = ui::FromQt(keyVal);
  bool found = platform::GetKeyValue(keyRoot, ui::FromQt(keyName), ui::FromQt(subKeyRef), value);
  keyVal = ui::ToQt(value);
  return found;
}

bool frmAbout::StartProgram(const QString& path) {
  // A process of its own: the dialog neither waits for it nor ends it.
  return !path.isEmpty() && QProcess::startDetached(path, {});
}

void frmAbout::StartSysInfo() {
  // The desktop's own tool where one is installed (none is on Windows), else the registry's.
  if (settings::SystemInfoTool::StartFirst()) return;
  QString sysInfoPath;
  // A tool path that is found but cannot be started ends the search: the message follows.
  if (GetKeyValue(platform::kHkeyLocalMachine, QString::fromLatin1(platform::kMsinfoKey),
                  QString::fromLatin1(platform::kMsinfoPathValue), sysInfoPath)) {
    if (StartProgram(sysInfoPath)) return;
  } else if (GetKeyValue(platform::kHkeyLocalMachine,
                         QString::fromLatin1(platform::kSharedToolsLocationKey),
                         QString::fromLatin1(platform::kMsinfoFolderValue), sysInfoPath)) {
    const QString tool = sysInfoPath + QDir::separator() + QStringLiteral("MSINFO32.EXE");
    if (QFileInfo(tool).isFile() && StartProgram(tool)) return;
  }

  QMessageBox box(QMessageBox::NoIcon, kProgramTitle, kUnavailableMessage, QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace ui
