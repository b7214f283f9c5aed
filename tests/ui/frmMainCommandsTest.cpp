// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands, through the real buttons and menu items: what each one does to
// the list and to the disk, the dialogs they open, help, exit, and the commands refused while
// an add runs.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/FakeDesktop.h"
#include "frmMainFixture.h"
#include "settings/SettingsTestSupport.h"
#include "ui/dialogs/frmAbout.h"
#include "ui/dialogs/frmAttribute.h"
#include "ui/dialogs/frmDelMsgDlg.h"
#include "ui/dialogs/frmOptions.h"
#include "ui/widgets/QtText.h"

namespace frmmaintest {
namespace {

class frmMainCommands : public MainWindowFixture {
 protected:
  // Lists top, top/a and top/b, and selects top/a alone.
  void ListThreeSelectA() {
    tree.Dir("top/a");
    tree.Dir("top/b");
    PickAndAdd(tree.Path("top"));
    ASSERT_EQ(Keys(), Paths({"top", "top/a", "top/b"}));
    window->ListItems().SetAllSelected(false);
    window->ListItems().SetSelected(2, true);
  }

  std::vector<std::string> Paths(std::initializer_list<const char*> relatives) const {
    std::vector<std::string> paths;
    for (const char* relative : relatives) paths.push_back(tree.Path(relative));
    return paths;
  }

  QAction* Item(const char* name) const {
    auto* item = window->findChild<QAction*>(QLatin1String(name));
    EXPECT_NE(item, nullptr) << name;
    return item;
  }

  bool Exists(const char* relative) const { return std::filesystem::exists(tree.Path(relative)); }

  unsigned Mode(const char* relative) const {
    struct stat st {};
    EXPECT_EQ(stat(tree.Path(relative).c_str(), &st), 0) << relative;
    return st.st_mode & 07777;
  }
};

// The buttons work on an empty list too: clearing and removing show the count of 0, select-all
// moves the focus to the list, and delete opens nothing.
TEST_F(frmMainCommands, ButtonsSelectAllRemoveAndClear) {
  window->Command1->setFocus();
  window->Command6->click();
  EXPECT_TRUE(window->ListView1->hasFocus());
  window->Command3->click();  // an empty list: no dialog (an unanswered one fails the test)
  window->Command5->click();
  EXPECT_EQ(Panel1(), CountText(0));

  ListThreeSelectA();
  window->Command5->click();
  EXPECT_EQ(Keys(), Paths({"top", "top/b"}));
  EXPECT_EQ(Panel1(), CountText(2));

  window->Command1->setFocus();
  window->Command6->click();
  EXPECT_EQ(window->ListItems().SelectedCount(), 2);
  EXPECT_TRUE(window->ListView1->hasFocus());

  window->Command4->click();
  EXPECT_TRUE(Keys().empty());
  EXPECT_EQ(Panel1(), CountText(0));
  EXPECT_TRUE(Exists("top/a"));  // the list only
}

enum class ListEffect { Remove, Clear, SelectAll };

struct ListItemCase {
  const char* item;
  ListEffect effect;
};

void PrintTo(const ListItemCase& c, std::ostream* out) { *out << c.item; }

class frmMainListItems : public frmMainCommands,
                         public ::testing::WithParamInterface<ListItemCase> {};

TEST_P(frmMainListItems, ActOnTheListAlone) {
  ListThreeSelectA();
  window->Command1->setFocus();
  Item(GetParam().item)->trigger();

  switch (GetParam().effect) {
    case ListEffect::Remove:
      EXPECT_EQ(Keys(), Paths({"top", "top/b"}));
      EXPECT_EQ(Panel1(), CountText(2));
      break;
    case ListEffect::Clear:
      EXPECT_TRUE(Keys().empty());
      EXPECT_EQ(Panel1(), CountText(0));
      break;
    case ListEffect::SelectAll:
      EXPECT_EQ(window->ListItems().SelectedCount(), 3);
      EXPECT_TRUE(window->ListView1->hasFocus());
      EXPECT_EQ(Keys(), Paths({"top", "top/a", "top/b"}));
      break;
  }
  EXPECT_TRUE(Exists("top/a"));
  EXPECT_TRUE(Exists("top/b"));
}

INSTANTIATE_TEST_SUITE_P(Items, frmMainListItems,
                         ::testing::Values(ListItemCase{"mn_remove", ListEffect::Remove},
                                           ListItemCase{"mn_pop_remove", ListEffect::Remove},
                                           ListItemCase{"mn_clear", ListEffect::Clear},
                                           ListItemCase{"mn_pop_clear", ListEffect::Clear},
                                           ListItemCase{"mn_allselect", ListEffect::SelectAll},
                                           ListItemCase{"mn_pop_allselect", ListEffect::SelectAll}),
                         [](const auto& info) { return std::string(info.param.item); });

// Both delete items, the pop-up's too, delete the selected folders after the confirmation.
class frmMainDeleteItems : public frmMainCommands,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(frmMainDeleteItems, DeleteTheSelectedFoldersAfterYes) {
  ListThreeSelectA();
  tree.File("top/a/inside.txt", 10);
  fixtures::AnswerNextModal([](QWidget* dialog) {
    auto* confirm = qobject_cast<ui::frmDelMsgDlg*>(dialog);
    ASSERT_NE(confirm, nullptr) << "no delete confirmation";
    confirm->Command1->click();  // はい(&Y)
  });
  Item(GetParam())->trigger();

  EXPECT_FALSE(Exists("top/a"));
  EXPECT_TRUE(Exists("top/b"));
  EXPECT_EQ(Keys(), Paths({"top", "top/b"}));
  EXPECT_EQ(Panel1(), CountText(2));
}

INSTANTIATE_TEST_SUITE_P(Items, frmMainDeleteItems, ::testing::Values("mn_delete", "mn_pop_delete"),
                         [](const auto& info) { return std::string(info.param); });

class frmMainAttributeItems : public frmMainCommands,
                              public ::testing::WithParamInterface<const char*> {};

TEST_P(frmMainAttributeItems, ChangeTheSelectedFoldersAttributes) {
  ListThreeSelectA();
  fixtures::AnswerNextModal([](QWidget* dialog) {
    auto* attributes = qobject_cast<ui::frmAttribute*>(dialog);
    ASSERT_NE(attributes, nullptr) << "no attribute dialog";
    EXPECT_TRUE(attributes->Option1->isChecked());  // 付け加える
    attributes->Check1->setChecked(true);           // hidden
    attributes->Check2->setChecked(true);           // read-only
    attributes->Command2->click();                  // OK
  });
  Item(GetParam())->trigger();

  EXPECT_EQ(tree.DosAttrib("top/a"), "0x2");
  EXPECT_EQ(Mode("top/a") & 0222, 0u);
  EXPECT_EQ(tree.DosAttrib("top/b"), "");
  EXPECT_NE(Mode("top/b") & 0200, 0u);
  EXPECT_EQ(Keys(), Paths({"top", "top/a", "top/b"}));
}

INSTANTIATE_TEST_SUITE_P(Items, frmMainAttributeItems,
                         ::testing::Values("mn_attribute", "mn_pop_attribute"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(frmMainCommands, AddItemAddsThroughTheFolderPickerInTheChosenMode) {
  tree.Dir("top/a/deep");
  window->Option1[1]->click();  // the folder and its direct subfolders
  fixtures::AnswerNextModal([this](QWidget* dialog) {
    auto* picker = qobject_cast<QFileDialog*>(dialog);
    ASSERT_NE(picker, nullptr) << "the folder picker did not open";
    picker->setDirectory(QString::fromStdString(tree.Path("top")));
    static_cast<QDialog*>(picker)->accept();
  });
  window->mn_add->trigger();
  EXPECT_EQ(Keys(), Paths({"top", "top/a"}));
  EXPECT_TRUE(Idle());
}

// Each showing loads the settings file; the command returns once the dialog has closed.
TEST_F(frmMainCommands, OptionsItemShowsTheOptionsDialogModallyWithTheFilesSettings) {
  QFile file(QString::fromStdString(settingsFile));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(settings_test::FileWith({{engine::SettingKeys::kNoName, "tmp,old"}}).c_str());
  file.close();

  bool shown = false;
  fixtures::AnswerNextModal([&](QWidget* dialog) {
    shown = true;
    EXPECT_EQ(dialog, window->OptionsForm);
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(window->OptionsForm->Text3()->text(), QStringLiteral("tmp,old"));
    window->OptionsForm->cmdCancel()->click();
  });
  window->mn_option->trigger();
  EXPECT_TRUE(shown);
  EXPECT_FALSE(window->OptionsForm->isVisible());
}

// One about dialog, made on first use over the main window and shown again afterwards.
TEST_F(frmMainCommands, VersionItemShowsTheOneAboutDialogModally) {
  EXPECT_EQ(window->AboutForm(), nullptr);
  std::vector<QWidget*> shown;
  for (int showing = 0; showing < 2; ++showing) {
    fixtures::AnswerNextModal([&](QWidget* dialog) {
      auto* about = qobject_cast<ui::frmAbout*>(dialog);
      ASSERT_NE(about, nullptr) << "no about dialog";
      EXPECT_EQ(about->parentWidget(), window.get());
      EXPECT_TRUE(about->isModal());
      shown.push_back(about);
      about->cmdOK->click();
    });
    window->mn_version->trigger();
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(showing + 1));
    EXPECT_FALSE(shown.back()->isVisible());
  }
  EXPECT_EQ(shown[0], shown[1]);
  EXPECT_EQ(window->AboutForm(), shown[0]);
}

// QDesktopServices hands file URLs to a registered handler on every platform.
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
  ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
  std::vector<QUrl> urls;

 public slots:
  void Open(const QUrl& url) { urls.push_back(url); }
};

TEST_F(frmMainCommands, PopUpOpenItemOpensTheSelectedFolder) {
  ListThreeSelectA();
  fixtures::FakeDesktop desktop;
  desktop.InstallApp(QStringLiteral("files.desktop"), QStringLiteral("FileManager;"),
                     QStringLiteral("inode/directory;"));
  window->mn_pop_open->trigger();
  EXPECT_EQ(desktop.Started(QStringLiteral("files.desktop")),
            QStringList{QUrl::fromLocalFile(QString::fromStdString(tree.Path("top/a")))
                            .toString(QUrl::FullyEncoded)});
}

// The help file is looked up beside the program: for this test, the test program. No other
// test puts a readme.txt there.
TEST_F(frmMainCommands, HelpOpensTheReadMeBesideTheProgramAndSaysSoWithoutIt) {
  const QString readme = QCoreApplication::applicationDirPath() + QStringLiteral("/readme.txt");
  ASSERT_FALSE(QFileInfo::exists(readme)) << "left over: " << readme.toStdString();
  UrlCatcher catcher;

  QString text;
  fixtures::AnswerNextModal([&](QWidget* dialog) {
    text = fixtures::MessageBoxText(dialog);
    fixtures::PressButton(dialog, QMessageBox::Ok);
  });
  window->mn_help->trigger();
  EXPECT_TRUE(catcher.urls.empty()) << "opened a missing read-me file";
  EXPECT_EQ(text, QStringLiteral("ヘルプファイル「") + ui::ToQtIsolated(ui::FromQt(readme)) +
                      QStringLiteral("」を開けません。ファイルがありません。"));

  {
    QFile file(readme);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Quillmo\n");
  }
  window->mn_help->trigger();
  ASSERT_EQ(catcher.urls.size(), 1u);
  EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(readme));

  // Without xdg-utils nothing could show the file: the message says so instead of a line on
  // standard error.
  {
    fixtures::FakeDesktop desktop;
    desktop.RemoveXdgUtils();
    fixtures::AnswerNextModal([&](QWidget* dialog) {
      text = fixtures::MessageBoxText(dialog);
      fixtures::PressButton(dialog, QMessageBox::Ok);
    });
    text.clear();
    window->mn_help->trigger();
    EXPECT_TRUE(text.contains(ui::ToQtIsolated(ui::FromQt(readme)))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("xdg-utils がインストールされていない")))
        << text.toStdString();
    EXPECT_TRUE(desktop.NothingStarted());
  }
  QFile::remove(readme);
  EXPECT_EQ(catcher.urls.size(), 1u);

  // A folder given with a trailing separator (the root) does not double it.
  EXPECT_EQ(ui::frmMain::ReadmePath(QStringLiteral("/")), QStringLiteral("/readme.txt"));
  EXPECT_EQ(ui::frmMain::ReadmePath(QStringLiteral("/opt/quillmo/")),
            QStringLiteral("/opt/quillmo/readme.txt"));
}

// An installed program (prefix/bin/quillmo) finds its help in prefix/share/quillmo; a file
// beside the program comes first.
TEST(HelpFile, BesideTheProgramFirstThenTheInstalledDataFolder) {
  fixtures::TempTree tree;
  const QString bin = ui::ToQt(tree.Dir("usr/bin"));
  const QString shared = ui::ToQt(tree.Path("usr/share/quillmo/readme.txt"));
  const QString beside = ui::ToQt(tree.Path("usr/bin/readme.txt"));
  EXPECT_EQ(ui::frmMain::HelpFilePath(bin), beside) << "neither there: the place beside";
  tree.File("usr/share/quillmo/readme.txt", 10);
  EXPECT_EQ(ui::frmMain::HelpFilePath(bin), shared);
  EXPECT_EQ(ui::frmMain::HelpFilePath(bin + QLatin1Char('/')), shared);
  tree.File("usr/bin/readme.txt", 10);
  EXPECT_EQ(ui::frmMain::HelpFilePath(bin), beside);
}

// The real program, started as its own process on Qt's VNC platform, is driven through the
// VNC protocol like a user at the keyboard: Alt+F opens ファイル(&F), E chooses 終了(&E). A
// small client: the protocol version 3.3 handshake, then key events only (no picture is asked
// for, so the program sends nothing more).
class VncKeyboard {
 public:
  explicit VncKeyboard(int port) {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~VncKeyboard() { ::close(socket_); }
  VncKeyboard(const VncKeyboard&) = delete;
  VncKeyboard& operator=(const VncKeyboard&) = delete;

  bool Connected() const { return connected_; }

  // The server's version, no security (type 1), a shared session, the server's description.
  bool Handshake() {
    std::string version = Read(12);
    if (version.rfind("RFB 003.", 0) != 0) return false;
    if (!Write("RFB 003.003\n")) return false;
    const std::string security = Read(4);
    if (security != std::string("\0\0\0\1", 4)) return false;
    if (!Write(std::string(1, '\1'))) return false;
    const std::string init = Read(24);
    if (init.size() != 24) return false;
    const auto byte = [&init](int i) { return static_cast<unsigned char>(init[i]); };
    const std::size_t nameLength = (byte(20) << 24) | (byte(21) << 16) | (byte(22) << 8) | byte(23);
    return Read(nameLength).size() == nameLength;
  }

  // An X key symbol pressed (down) or released.
  bool Key(std::uint32_t keysym, bool down) {
    std::string event(8, '\0');
    event[0] = 4;
    event[1] = down ? 1 : 0;
    for (int i = 0; i < 4; ++i) event[4 + i] = static_cast<char>(keysym >> (24 - 8 * i));
    return Write(event);
  }
  bool Tap(std::uint32_t keysym) { return Key(keysym, true) && Key(keysym, false); }

 private:
  std::string Read(std::size_t count) {
    std::string data(count, '\0');
    std::size_t got = 0;
    while (got < count) {
      const ssize_t n = ::recv(socket_, data.data() + got, count - got, 0);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    data.resize(got);
    return data;
  }
  bool Write(const std::string& data) {
    return ::send(socket_, data.data(), data.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(data.size());
  }

  int socket_ = -1;
  bool connected_ = false;
};

// A port that was free a moment ago.
int FreePort() {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(probe);
  return port;
}

constexpr std::uint32_t kKeyAlt = 0xffe9;
constexpr std::uint32_t kKeyEscape = 0xff1b;

// The program is copied into a folder of its own with a settings file there (the program uses
// the one beside it); after the exit item the process has ended normally and the folder holds
// the same two files, the settings file with the same bytes and time stamp.
TEST(frmMainProgram, ExitItemEndsTheRealProgramAndWritesNothing) {
  const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/../quillmo");
  ASSERT_TRUE(QFileInfo(built).isExecutable())
      << "the program is built beside the tests' folder: " << built.toStdString();
  fixtures::TempTree folder;
  const QString program = QString::fromStdString(folder.Path("quillmo"));
  ASSERT_TRUE(QFile::copy(built, program));
  const QString ini = QString::fromStdString(folder.Path("quillmo.ini"));
  const QByteArray bytes = QByteArray::fromStdString(settings_test::FileWith(
      {{engine::SettingKeys::kFlrHidden, 1}, {engine::SettingKeys::kNoName, "old"}}));
  const QDateTime old = QDateTime::currentDateTime().addDays(-3);
  {
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    ASSERT_TRUE(file.flush());
    ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
  }

  const int port = FreePort();
  ASSERT_NE(port, 0);
  QProcess quillmo;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                     QStringLiteral("vnc:size=800x600:port=%1").arg(port));
  quillmo.setProcessEnvironment(environment);
  quillmo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  quillmo.start(program, {});
  ASSERT_TRUE(quillmo.waitForStarted(10000));

  std::unique_ptr<VncKeyboard> keyboard;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 20000 && quillmo.state() == QProcess::Running) {
    keyboard = std::make_unique<VncKeyboard>(port);
    if (keyboard->Connected()) break;
    keyboard.reset();
    quillmo.waitForFinished(100);
  }
  ASSERT_NE(keyboard, nullptr) << "no connection to the program";
  ASSERT_TRUE(keyboard->Handshake());
  ASSERT_EQ(quillmo.state(), QProcess::Running) << "the program ended by itself";

  // The window may not be up yet when the connection is: the keys are given again until the
  // program ends. Escape first closes a menu left open by an earlier try.
  while (clock.elapsed() < 30000 && quillmo.state() == QProcess::Running) {
    keyboard->Tap(kKeyEscape);
    keyboard->Key(kKeyAlt, true);
    keyboard->Tap('f');
    keyboard->Key(kKeyAlt, false);
    quillmo.waitForFinished(300);  // the menu comes up
    keyboard->Tap('e');
    quillmo.waitForFinished(700);
  }
  if (quillmo.state() != QProcess::NotRunning) {
    quillmo.kill();
    quillmo.waitForFinished();
    FAIL() << "the exit item did not end the program";
  }
  EXPECT_EQ(quillmo.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(quillmo.exitCode(), 0);

  QFile file(ini);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), bytes);
  EXPECT_EQ(QFileInfo(ini).lastModified(), old);
  EXPECT_EQ(QDir(QString::fromStdString(folder.Root()))
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            (QStringList{QStringLiteral("quillmo"), QStringLiteral("quillmo.ini")}));
}

// During an add the window handles events inside the add's yields. Deletion and attribute
// change given then are refused; the add runs to its end and, once it has, they work again.
TEST_F(frmMainCommands, DeletionAndAttributeChangeWaitForARunningAddToEnd) {
  for (int i = 0; i < 20; ++i) tree.Dir("big/d" + std::to_string(100 + i));
  window->Option1[1]->click();

  bool triedWhileAdding = false;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!window->IsAdding() || window->ListItems().Count() < 15) return;
    poll.stop();
    triedWhileAdding = true;
    window->Command6->click();  // select all: allowed
    window->Command3->click();
    window->mn_delete->trigger();
    window->mn_pop_delete->trigger();
    window->mn_attribute->trigger();
    window->mn_pop_attribute->trigger();
  });
  poll.start();
  PickAndAdd(tree.Path("big"));
  poll.stop();

  ASSERT_TRUE(triedWhileAdding) << "the add never yielded with 15 entries";
  EXPECT_EQ(window->ListItems().Count(), 21);
  for (int i = 0; i < 20; ++i) {
    EXPECT_TRUE(std::filesystem::exists(tree.Path("big/d" + std::to_string(100 + i))));
  }
  EXPECT_EQ(tree.DosAttrib("big/d100"), "");
  EXPECT_TRUE(Idle());

  // Idle again: the delete button asks (いいえ keeps everything).
  bool asked = false;
  fixtures::AnswerNextModal([&](QWidget* dialog) {
    auto* confirm = qobject_cast<ui::frmDelMsgDlg*>(dialog);
    ASSERT_NE(confirm, nullptr);
    asked = true;
    confirm->Command2->click();
  });
  window->Command3->click();
  EXPECT_TRUE(asked);
  EXPECT_EQ(window->ListItems().Count(), 21);
}

}  // namespace
}  // namespace frmmaintest

#include "frmMainCommandsTest.moc"
