// SPDX-License-Identifier: GPL-3.0-or-later
// The about dialog on the offscreen platform: its texts, closing by Enter and Escape, and the
// system information button with a stand-in tool first on PATH and with none that can start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "fixtures/TempTree.h"
#include "ui/dialogs/frmAbout.h"

namespace {

using ui::frmAbout;

// Answers the next modal dialog from a timer, since exec() blocks the test. A dialog still
// open long after its answer (or never answered) is rejected and the test fails, so a wrong
// answer cannot hang the test program.
class ModalAnswer {
 public:
  explicit ModalAnswer(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
    clock_.start();
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(20);
  }
  ~ModalAnswer() { timer_.stop(); }
  bool Answered() const { return answered_; }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    if (!answered_) {
      answered_ = true;
      clock_.restart();
      // Answered from its own event, not inside this slot: an answer that opens a further
      // modal dialog would otherwise stop this timer from firing and the watchdog with it.
      QTimer::singleShot(0, modal, [this, modal] { answer_(modal); });
      return;
    }
    if (clock_.elapsed() > 5000) {
      ADD_FAILURE() << "a modal dialog stayed open: " << modal->windowTitle().toStdString();
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      clock_.restart();
    }
  }

  std::function<void(QWidget*)> answer_;
  QTimer timer_;
  QElapsedTimer clock_;
  bool answered_ = false;
};

TEST(frmAbout, TextsOnLoad) {
  frmAbout dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Quillmoのﾊﾞｰｼﾞｮﾝ情報"));
  EXPECT_EQ(dialog.lblTitle->text(), QStringLiteral("Quillmo"));
  EXPECT_EQ(
      dialog.lblVersion->text(),
      frmAbout::VersionText(QUILLMO_VERSION_MAJOR, QUILLMO_VERSION_MINOR, QUILLMO_VERSION_PATCH));
  EXPECT_EQ(dialog.cmdOK->text(), QStringLiteral("OK"));
  EXPECT_TRUE(dialog.cmdOK->isDefault());
  EXPECT_EQ(dialog.cmdSysInfo->text(), QStringLiteral("ｼｽﾃﾑ情報(&S)..."));
  EXPECT_EQ(dialog.picIcon->pixmap().size(), QSize(32, 32));
  EXPECT_EQ(dialog.picIcon->size(), QSize(32, 32));

  // Plain digits, no leading zeros, whatever the numbers.
  EXPECT_EQ(frmAbout::VersionText(1, 0, 0), QStringLiteral("ﾊﾞｰｼﾞｮﾝ 1.0.0"));
  EXPECT_EQ(frmAbout::VersionText(2, 10, 305), QStringLiteral("ﾊﾞｰｼﾞｮﾝ 2.10.305"));
}

// The main window keeps one instance and shows it modally again and again: each showing
// starts with the focus on OK, and both Enter and Escape close it.
TEST(frmAbout, EnterAndEscapeCloseTheReusedDialog) {
  frmAbout dialog;
  const struct {
    Qt::Key key;
    const char* name;
  } presses[] = {{Qt::Key_Escape, "Escape"},
                 {Qt::Key_Return, "Return"},
                 {Qt::Key_Enter, "Enter (keypad)"},
                 {Qt::Key_Escape, "Escape"}};
  for (const auto& [key, name] : presses) {
    SCOPED_TRACE(name);
    // Left elsewhere by the last showing; the next one must put it back on OK.
    dialog.cmdSysInfo->setFocus();
    QWidget* focusAtShow = nullptr;
    ModalAnswer answer([&](QWidget*) {
      focusAtShow = QApplication::focusWidget();
      QTest::keyClick(focusAtShow, key);
    });
    dialog.exec();
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(focusAtShow, dialog.cmdOK);
    EXPECT_FALSE(dialog.isVisible());
  }
}

// PATH is the stand-in's only input; each test sets it and puts it back.
class frmAboutSysInfo : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("PATH");
    oldPath_ = old != nullptr ? old : "";
    tree_.Dir("bin");
    setenv("PATH", tree_.Path("bin").c_str(), 1);
  }
  void TearDown() override { setenv("PATH", oldPath_.c_str(), 1); }

  // Writes an executable named `name` into the PATH folder with the given content.
  void WriteTool(const std::string& name, const std::string& content) {
    QFile file(QString::fromStdString(tree_.Path("bin/" + name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content.data(), static_cast<qint64>(content.size()));
    file.close();
    tree_.Chmod("bin/" + name, 0755);
  }

  fixtures::TempTree tree_;
  std::string oldPath_;
};

TEST_F(frmAboutSysInfo, StartsTheToolAndStaysOpen) {
  const std::string marker = tree_.Path("started");
  // Only shell built-ins: the stand-in runs with the test's PATH, which holds nothing else.
  WriteTool("kinfocenter", "#!/bin/sh\necho \"$0\" > '" + marker + "'\n");

  frmAbout dialog;
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  ModalAnswer unexpected([](QWidget* modal) {
    ADD_FAILURE() << "unexpected dialog: " << modal->windowTitle().toStdString();
    if (auto* box = qobject_cast<QDialog*>(modal)) box->reject();
  });
  // Alt+S is the button's access key, as a click would do.
  QTest::keyClick(&dialog, Qt::Key_S, Qt::AltModifier);

  QElapsedTimer clock;
  clock.start();
  while (!QFileInfo::exists(QString::fromStdString(marker)) && clock.elapsed() < 10000) {
    QTest::qWait(20);
  }
  ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(marker))) << "the tool was not started";
  QFile started(QString::fromStdString(marker));
  ASSERT_TRUE(started.open(QIODevice::ReadOnly));
  EXPECT_EQ(started.readAll().trimmed().toStdString(), tree_.Path("bin/kinfocenter"));
  EXPECT_FALSE(unexpected.Answered());
  EXPECT_TRUE(dialog.isVisible());
}

// The desktop's own tool comes first, opened on its page about the computer; another
// desktop's, then a desktop-neutral one, where the user's desktop has none installed.
struct DesktopCase {
  const char* name;
  const char* desktop;                 // XDG_CURRENT_DESKTOP
  std::vector<const char*> installed;  // on PATH
  const char* started;                 // the command line the tool received
};
void PrintTo(const DesktopCase& c, std::ostream* os) { *os << c.name; }

class frmAboutDesktopTool : public frmAboutSysInfo,
                            public ::testing::WithParamInterface<DesktopCase> {
 protected:
  void SetUp() override {
    frmAboutSysInfo::SetUp();
    const char* old = std::getenv("XDG_CURRENT_DESKTOP");
    oldDesktop_ = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    setenv("XDG_CURRENT_DESKTOP", GetParam().desktop, 1);
  }
  void TearDown() override {
    if (oldDesktop_) {
      setenv("XDG_CURRENT_DESKTOP", oldDesktop_->c_str(), 1);
    } else {
      unsetenv("XDG_CURRENT_DESKTOP");
    }
    frmAboutSysInfo::TearDown();
  }
  std::optional<std::string> oldDesktop_;
};

TEST_P(frmAboutDesktopTool, StartsTheDesktopsOwnTool) {
  const std::string marker = tree_.Path("started");
  for (const char* tool : GetParam().installed) {
    WriteTool(tool, "#!/bin/sh\necho \"${0##*/}\" \"$@\" > '" + marker + "'\n");
  }
  frmAbout dialog;
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QTest::mouseClick(dialog.cmdSysInfo, Qt::LeftButton);

  QElapsedTimer clock;
  clock.start();
  while (!QFileInfo::exists(QString::fromStdString(marker)) && clock.elapsed() < 10000) {
    QTest::qWait(20);
  }
  QFile started(QString::fromStdString(marker));
  ASSERT_TRUE(started.open(QIODevice::ReadOnly)) << "no tool was started";
  EXPECT_EQ(started.readAll().trimmed().toStdString(), GetParam().started);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, frmAboutDesktopTool,
    ::testing::Values(DesktopCase{"Gnome",
                                  "ubuntu:GNOME",
                                  {"kinfocenter", "gnome-control-center", "hardinfo"},
                                  "gnome-control-center info-overview"},
                      DesktopCase{
                          "Kde", "KDE", {"gnome-control-center", "kinfocenter"}, "kinfocenter"},
                      DesktopCase{"Mate",
                                  "MATE",
                                  {"hardinfo", "mate-system-monitor"},
                                  "mate-system-monitor --show-system-tab"},
                      DesktopCase{"CinnamonWithAnotherDesktopsTool",
                                  "X-Cinnamon",
                                  {"xfce4-about", "cpu-x"},
                                  "xfce4-about"},
                      DesktopCase{"NeutralOnly", "LXQt", {"cpu-x", "hardinfo"}, "hardinfo"}),
    [](const ::testing::TestParamInfo<DesktopCase>& info) { return std::string(info.param.name); });

struct UnavailableCase {
  const char* name;
  const char* tool;  // the file put on PATH as "kinfocenter"; nullptr: none
};
void PrintTo(const UnavailableCase& c, std::ostream* os) { *os << c.name; }

class frmAboutUnavailable : public frmAboutSysInfo,
                            public ::testing::WithParamInterface<UnavailableCase> {};

TEST_P(frmAboutUnavailable, ShowsTheMessageAndStaysOpen) {
  if (GetParam().tool != nullptr) WriteTool("kinfocenter", GetParam().tool);

  frmAbout dialog;
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::Warning;
  QMessageBox::StandardButtons buttons;
  ModalAnswer answer([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr) {
      ADD_FAILURE() << "not a message box: " << modal->metaObject()->className();
      return;
    }
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    buttons = box->standardButtons();
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
  QTest::mouseClick(dialog.cmdSysInfo, Qt::LeftButton);

  ASSERT_TRUE(answer.Answered());
  EXPECT_EQ(title, QStringLiteral("Quillmo"));
  EXPECT_EQ(text, QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません"));
  EXPECT_EQ(icon, QMessageBox::NoIcon);
  EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  EXPECT_TRUE(dialog.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Cases, frmAboutUnavailable,
                         ::testing::Values(UnavailableCase{"NoToolInstalled", nullptr},
                                           // Found on PATH, but no program the system can start.
                                           UnavailableCase{"ToolCannotStart",
                                                           "this is not a program\n"}),
                         [](const ::testing::TestParamInfo<UnavailableCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
