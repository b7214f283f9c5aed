// SPDX-License-Identifier: GPL-3.0-or-later
// The settings store over the real options dialog under the offscreen platform: the widgets'
// values in the file and back, the message box for a file that cannot be written, and the
// settings file's place.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/ModalAnswer.h"
#include "fixtures/NoPermissionOverride.h"
#include "fixtures/TempTree.h"
#include "settings/SettingsTestSupport.h"
#include "ui/dialogs/frmOptions.h"
#include "ui/settings/QtMyMdl.h"
#include "ui/widgets/QtText.h"

namespace {

using settings::SettingsFileFailure;
using settings_test::kDefaultFile;
using settings_test::kUtf8Bom;
using settings_test::ReadBytes;
using settings_test::Shown;
using settings_test::WriteBytes;

// Keeps the list's order and duplicates, so comparing two results catches a lost, doubled or moved
// entry.
QStringList Items(const QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  return items;
}

// The fixture starts with a store on a path where no file exists yet. Its members are built in
// declaration order and each uses earlier ones: the path needs the tree, the program needs the
// path and the failure list, and the two references need the program. Moving one up would make it
// read an unbuilt member.
class QtSettingsStore : public testing::Test {
 protected:
  // A store over its own dialog, as the main window makes it; failures are recorded.
  struct Program {
    // The sink keeps the bare pointer, so the vector must outlive this Program; callers declare it
    // first.
    explicit Program(const std::string& path, std::vector<SettingsFileFailure>* failures)
        : store(path) {
      // With a sink set, failures land in the vector; a store without one shows the message box,
      // as the test of the unwritable file relies on.
      store.SetFailureSink([failures](const SettingsFileFailure& f) { failures->push_back(f); });
      store.RegisterOptionControls(form);
    }
    // Declared before the store so that it is destroyed after it: the store has this dialog's
    // controls registered.
    ui::frmOptions form;
    settings::QtMyMdl store;
  };

  fixtures::TempTree tree;
  std::string path = tree.Path("quillmo.ini");
  std::vector<SettingsFileFailure> failures;
  Program program{path, &failures};
  ui::frmOptions& form = program.form;
  settings::QtMyMdl& store = program.store;
};

// Nothing is saved explicitly here, so the file read back was written by LoadSettings itself, from
// the controls of a dialog that was never shown.
TEST_F(QtSettingsStore, FirstRunWritesTheDialogsDefaults) {
  store.LoadSettings();

  EXPECT_EQ(ReadBytes(path), kDefaultFile);
  EXPECT_EQ(form.Combo1()->currentText(), QStringLiteral("なし"));
  EXPECT_EQ(form.Combo2()->currentText(), QStringLiteral("なし"));
  EXPECT_EQ(Shown(store.Settings(), "flr_system"), "1");
  EXPECT_EQ(store.Settings().Size(), engine::SettingKeys::kAll.size());
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(failures.empty());
}

TEST_F(QtSettingsStore, EveryWidgetsValueSurvivesTheFileQuotesAndKoreanIncluded) {
  store.LoadSettings();
  form.Combo1()->setCurrentIndex(2);
  form.Text1()->setText(QStringLiteral("10"));
  form.Combo2()->setCurrentIndex(3);
  form.Text2()->setText(QStringLiteral(" 1,000 "));
  form.Check1()->setChecked(true);
  form.Check3()->setChecked(false);
  // The repeated folder is deliberate: the round trip must neither merge nor reorder entries.
  form.List1()->addItems({QStringLiteral("/home/사진"), QStringLiteral("/tmp/フォルダ"),
                          QStringLiteral("/tmp/フォルダ")});
  form.Text3()->setText(QStringLiteral("\"tmp\",表示,～"));
  store.SaveSettings();

  const std::string bytes = ReadBytes(path);
  EXPECT_EQ(bytes.substr(0, 3), kUtf8Bom);  // 사진 has no code page 932 code
  // A text is written in quotes with each inner quote doubled, and its commas stay as they are. So
  // "tmp",表示,～ begins with three quotes in the file, one opening the field and two standing for
  // the first inner one.
  EXPECT_NE(bytes.find("\"noname\",\"\"\"tmp\"\",表示,～\"\r\n"), std::string::npos);

  std::vector<SettingsFileFailure> otherFailures;
  // A second dialog and store share only the path with the first, so the values found in them must
  // have come through the file.
  Program next(path, &otherFailures);  // the next run
  next.store.LoadSettings();
  EXPECT_EQ(next.form.Combo1()->currentIndex(), 2);
  EXPECT_EQ(next.form.Text1()->text(), QStringLiteral("10"));
  EXPECT_EQ(next.form.Combo2()->currentIndex(), 3);
  EXPECT_EQ(next.form.Text2()->text(), QStringLiteral(" 1,000 "));
  EXPECT_TRUE(next.form.Check1()->isChecked());
  EXPECT_FALSE(next.form.Check2()->isChecked());
  EXPECT_FALSE(next.form.Check3()->isChecked());
  EXPECT_EQ(Items(next.form.List1()), Items(form.List1()));
  EXPECT_EQ(next.form.Text3()->text(), QStringLiteral("\"tmp\",表示,～"));
  EXPECT_EQ(settings_test::Listing(next.store.Settings()),
            settings_test::Listing(store.Settings()));
}

TEST_F(QtSettingsStore, AReloadAfterEditsThrowsTheEditsAway) {
  store.LoadSettings();
  form.Combo1()->setCurrentIndex(1);
  form.Text1()->setText(QStringLiteral("5"));
  form.List1()->addItem(QStringLiteral("/a"));
  store.SaveSettings();
  const std::string map = settings_test::Listing(store.Settings());

  form.Combo1()->setCurrentIndex(3);
  form.Text1()->setText(QStringLiteral("500"));
  // The list now holds /a twice. The reload must replace the contents: appending the saved entry
  // would leave three.
  form.List1()->addItem(QStringLiteral("/a"));
  form.Check2()->setChecked(true);
  form.Text3()->setText(QStringLiteral("tmp"));
  store.LoadSettings();

  EXPECT_EQ(form.Combo1()->currentIndex(), 1);
  EXPECT_EQ(form.Text1()->text(), QStringLiteral("5"));
  EXPECT_EQ(Items(form.List1()), QStringList{QStringLiteral("/a")});
  // Check2 and Text3 still had their defaults at the save, so a reload has to put back unchecked
  // and empty values too, not just the ones that were edited.
  EXPECT_FALSE(form.Check2()->isChecked());
  EXPECT_EQ(form.Text3()->text(), QString());
  EXPECT_EQ(settings_test::Listing(store.Settings()), map);
}

TEST_F(QtSettingsStore, UnitBoxesNotifyTheDialogAndOneWithoutSelectionShowsNone) {
  WriteBytes(path, "\"byte_min\",2\r\n");
  // The spy is attached before the load to see the signal the load itself causes. Exactly one,
  // carrying index 2, means the box is set once and with its signals unblocked.
  QSignalSpy changes(form.Combo1(), &QComboBox::currentIndexChanged);
  store.LoadSettings();
  ASSERT_EQ(changes.count(), 1);
  EXPECT_EQ(changes.at(0).at(0).toInt(), 2);

  // Index -1 means no selection. Saving writes it as 0 and also moves the box itself to the entry
  // なし, so dialog and file agree afterwards.
  form.Combo2()->setCurrentIndex(-1);
  store.SaveSettings();
  EXPECT_EQ(form.Combo2()->currentText(), QStringLiteral("なし"));
  // Each of the two lines is 14 bytes: 10 for the quoted key, then comma, digit, CR and LF. The
  // first 28 bytes are therefore exactly both lines, with no byte order mark in front.
  EXPECT_EQ(ReadBytes(path).substr(0, 28), "\"byte_min\",2\r\n\"byte_max\",0\r\n");
}

TEST_F(QtSettingsStore, AGrayedCheckBoxComesOnlyFromTheFileAndClicksGiveZeroAndOne) {
  WriteBytes(path, "\"flr_system\",2\r\n");
  store.LoadSettings();
  EXPECT_EQ(form.Check3()->checkState(), Qt::PartiallyChecked);
  store.SaveSettings();
  EXPECT_EQ(Shown(store.Settings(), "flr_system"), "2");

  std::vector<Qt::CheckState> seen;
  // Four clicks are enough to tell the cycles apart: a three-state box would go checked, unchecked
  // and then grayed again on the third click.
  for (int i = 0; i < 4; ++i) {
    form.Check3()->click();
    seen.push_back(form.Check3()->checkState());
  }
  EXPECT_EQ(seen,
            (std::vector<Qt::CheckState>{Qt::Checked, Qt::Unchecked, Qt::Checked, Qt::Unchecked}));
}

TEST_F(QtSettingsStore, AFileThatCannotBeWrittenIsNamedInAMessageAndKept) {
  // Root may write regardless of permission bits; the save would then succeed and no message would
  // appear.
  fixtures::NoPermissionOverride noOverride;
  fixtures::ExpectPermissionsEnforced();
  fixtures::ModalWatchdog watchdog;
  settings::QtMyMdl shown(path);  // with the real message box
  shown.RegisterOptionControls(form);
  WriteBytes(path, kDefaultFile);
  // Only the folder becomes read-only, after the file has been put there; the file's own mode is
  // untouched.
  tree.Chmod(".", 0555);

  QString text;
  QString title;
  // The answer has to be arranged before the save, because the modal box blocks inside
  // SaveSettings. Text and title are copied out while the box exists; if none appears, the text
  // stays empty and the checks below fail.
  fixtures::AnswerNextModal([&](QWidget* dialog) {
    text = fixtures::MessageBoxText(dialog);
    title = dialog->windowTitle();
    fixtures::PressButton(dialog, QMessageBox::Ok);
  });
  form.Combo1()->setCurrentIndex(2);
  shown.SaveSettings();
  // Write permission is needed again for the temporary folder to be cleared away.
  tree.Chmod(".", 0755);

  EXPECT_TRUE(text.startsWith(QStringLiteral("設定ファイルを保存できませんでした。")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(ui::ToQt(path))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("アクセスが拒否されました。"))) << text.toStdString();
  EXPECT_EQ(title, QStringLiteral("Quillmo"));
  EXPECT_EQ(ReadBytes(path), kDefaultFile);
  // The failed save still leaves the new value in memory, while the file keeps the old contents.
  EXPECT_EQ(Shown(shown.Settings(), "byte_min"), "2");
}

TEST(SettingsFilePlace, TheProgramsFolderUnlessItCannotBeWritten) {
  fixtures::TempTree tree;
  std::string programDir = tree.Dir("bin");
  EXPECT_EQ(settings::QtMyMdl::SettingsFilePathFor(ui::ToQt(programDir)),
            programDir + "/quillmo.ini");
  // Finding out whether the folder is writable must leave nothing behind, hidden files included.
  EXPECT_TRUE(
      QDir(ui::ToQt(programDir)).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

  QStandardPaths::setTestModeEnabled(true);  // keep the real configuration folder out of it
  const QString configDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  // Removed beforehand so that its existence at the end shows that the call created it.
  QDir(configDir).removeRecursively();
  tree.Chmod("bin", 0555);
  std::string chosen;
  {
    // The block limits the permission guard to the one call that needs it.
    fixtures::NoPermissionOverride noOverride;
    fixtures::ExpectPermissionsEnforced();
    chosen = settings::QtMyMdl::SettingsFilePathFor(ui::ToQt(programDir));
  }
  tree.Chmod("bin", 0755);
  EXPECT_EQ(chosen, ui::FromQt(configDir) + "/quillmo.ini");
  EXPECT_TRUE(QFileInfo(configDir).isDir());
  QDir(configDir).removeRecursively();
  // Test mode applies to the whole process, so it is switched off again for later tests.
  QStandardPaths::setTestModeEnabled(false);
}

// An installed program keeps its settings per user even where it could write beside itself
// (root, a package unpacked into a temporary folder): the layout tells, not the permissions.
TEST(SettingsFilePlace, AnInstalledLayoutUsesTheConfigurationFolderThoughBinIsWritable) {
  fixtures::TempTree tree;
  const std::string bin = tree.Dir("usr/bin");
  QStandardPaths::setTestModeEnabled(true);
  const QString configDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  EXPECT_FALSE(settings::QtMyMdl::IsInstalledLayout(ui::ToQt(bin))) << "no share/quillmo yet";
  EXPECT_EQ(settings::QtMyMdl::SettingsFilePathFor(ui::ToQt(bin)), bin + "/quillmo.ini");

  // The only change between the two rounds: bin stays writable, yet the answer moves from bin to
  // the configuration folder.
  tree.Dir("usr/share/quillmo");
  EXPECT_TRUE(settings::QtMyMdl::IsInstalledLayout(ui::ToQt(bin)));
  EXPECT_EQ(settings::QtMyMdl::SettingsFilePathFor(ui::ToQt(bin)),
            ui::FromQt(configDir) + "/quillmo.ini");
  EXPECT_TRUE(QDir(ui::ToQt(bin)).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
  // A folder of another name beside share/quillmo is no installed layout.
  const std::string other = tree.Dir("usr/quillmo");
  EXPECT_FALSE(settings::QtMyMdl::IsInstalledLayout(ui::ToQt(other)));
  QDir(configDir).removeRecursively();
  QStandardPaths::setTestModeEnabled(false);
}

}  // namespace
