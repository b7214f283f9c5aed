// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The about dialog: the program's icon, title and version, and a button that starts the
// system's information tool.
//
// The main window's version command owns one instance, created on first use with the main
// window as parent and reused for every later showing, and shows it modally with exec(); exec()
// returns when OK (Enter or Escape) or the close box closes the dialog. Every showing starts
// with the texts set anew and the keyboard focus on OK.
//
// The system information button starts the desktop's own system information tool where one
// is installed (ui/settings/SystemInfoTool.h: on Linux the desktops' tools, on Windows none),
// else the tool named by the two registry values of platform/SystemInfoRegistry.h, as a
// process of its own; the dialog stays open. On Windows that is the real registry: the program
// HKLM\SOFTWARE\Microsoft\Shared Tools\MSINFO "PATH" names (msinfo32), else MSINFO32.EXE in
// the folder of HKLM\SOFTWARE\Microsoft\Shared Tools Location "MSINFO"; on Linux a stand-in
// that finds an installed system information program on PATH.
// When no tool can be started it says so in a message box.
#include <QDialog>
#include <QString>
#include <cstdint>

class QKeyEvent;
class QLabel;
class QPushButton;
class QShowEvent;

namespace ui {

class frmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit frmAbout(QWidget* parent = nullptr);

  // Starts the system information tool, or tells the user that it is not available.
  void StartSysInfo();

  // Reads the value subKeyRef of the key keyName below keyRoot into keyVal; false, with keyVal
  // emptied, when it cannot be read. See platform::GetKeyValue.
  static bool GetKeyValue(std::uint32_t keyRoot, const QString& keyName, const QString& subKeyRef,
                          QString& keyVal);

  // The version label's text: "ﾊﾞｰｼﾞｮﾝ 1.0.0" for version 1, 0, 0.
  static QString VersionText(int major, int minor, int revision);

  static inline const QString kProgramTitle = QStringLiteral("Quillmo");
  static inline const QString kUnavailableMessage =
      QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません");

  QLabel* picIcon = nullptr;
  QLabel* lblTitle = nullptr;
  QLabel* lblVersion = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdSysInfo = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Load();
  // Starts the program at path as a process of its own; false when it cannot be started.
  static bool StartProgram(const QString& path);
};

}  // namespace ui
