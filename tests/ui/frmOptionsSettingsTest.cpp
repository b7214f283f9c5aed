// SPDX-License-Identifier: GPL-3.0-or-later
// What the options dialog hands on: OK writes quillmo.ini and the settings map that the
// engine reads on its next add, キャンセル puts the file's values back, the excluded-folder
// list fills through the real folder picker; and the dialog is left only through its buttons.
#include <QCheckBox>
#include <QWindow>
#include <memory>

#include "engine/FolderView.h"
#include "engine/list/ListView.h"
#include "frmOptionsFixture.h"
#include "platform/FileSystem.h"

namespace optionstest {
namespace {

class OptionsSettings : public OptionsFixture {
 protected:
  // The keys of the entries an add through the engine lists, in list order, with the map as
  // the store holds it now.
  std::vector<std::string> AddAll(const std::string& folder) {
    engine::ListView list;
    engine::FolderView view(*fs);
    view.ListViewObject(&list);
    view.AddAllSubFolder(folder, store.Settings());
    std::vector<std::string> keys;
    for (int position = 1; position <= list.Count(); ++position)
      keys.push_back(list.Item(position).key);
    return keys;
  }
  std::string Value(const std::string& key) const {
    const engine::SettingValue* value = store.Settings().Find(key);
    if (value == nullptr) return "<missing>";
    if (const auto* number = std::get_if<std::int64_t>(value)) return std::to_string(*number);
    return "\"" + std::get<std::string>(*value) + "\"";
  }
  void SelectItem(int row) {
    QListWidget* list = form->List1();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
  }

  std::unique_ptr<platform::FileSystem> fs = platform::CreateFileSystem();
};

TEST_F(OptionsSettings, OkWritesTheFileAndTheMapTheNextAddApplies) {
  const std::string walk = tree.Dir("walk");
  tree.File("walk/big/data", 5000);
  tree.File("walk/mid/data", 1500);
  tree.File("walk/small/data", 100);
  tree.File("walk/tmpfiles/data", 1000);
  StartUp(nullptr);
  EXPECT_EQ(AddAll(walk).size(), 5u) << "the defaults keep nothing out here";

  EXPECT_EQ(Show([&] {
              PickUnit(form->Combo1(), 1);  // the focus moves into the minimum
              QTest::keyClicks(form->Text1(), "200");
              PickUnit(form->Combo2(), 2);
              QTest::keyClicks(form->Text2(), "2");
              ClickOn(form->Check2());
              TypeOver(form->Text3(), "tmp");
              ClickOn(form->cmdOK());
            }),
            QDialog::Accepted);

  FileValues saved;
  saved.byteMin = 1;
  saved.sizeMin = "200";
  saved.byteMax = 2;
  saved.sizeMax = "2";
  saved.hidden = 1;
  saved.noname = "tmp";
  EXPECT_EQ(FileBytes(), saved.Bytes());
  EXPECT_EQ(Value("byte_max"), "2");
  EXPECT_EQ(Value("size_max"), "\"2\"");
  EXPECT_EQ(Value("flr_hidden"), "1");
  // 200 bytes to 2 KB, no name with "tmp": only mid; the walk itself (7,600 bytes) is out too.
  EXPECT_EQ(AddAll(walk), std::vector<std::string>{tree.Path("walk/mid")});

  // Edits thrown away: controls, file and map keep what OK stored.
  EXPECT_EQ(Show([&] {
              TypeOver(form->Text2(), "10");
              PickUnit(form->Combo1(), 0);
              TypeOver(form->Text3(), "");
              ClickOn(form->cmdCancel());
            }),
            QDialog::Rejected);
  EXPECT_EQ(FileBytes(), saved.Bytes());
  EXPECT_EQ(form->Combo1()->currentIndex(), 1);
  EXPECT_EQ(form->Text1()->text(), QStringLiteral("200"));
  EXPECT_EQ(form->Text2()->text(), QStringLiteral("2"));
  EXPECT_EQ(form->Text3()->text(), QStringLiteral("tmp"));
  EXPECT_EQ(Value("size_max"), "\"2\"");
  EXPECT_EQ(AddAll(walk), std::vector<std::string>{tree.Path("walk/mid")});
}

TEST_F(OptionsSettings, ClickingOkChecksTheBoxItLeavesBeforeSaving) {
  FileValues file;
  file.byteMin = 3;
  file.sizeMin = "1";
  file.byteMax = 2;
  file.sizeMax = "500";
  StartUp(file);
  Show([&] {
    TypeOver(form->Text1(), "2");  // 2 MB, above the 500 KB maximum
    ClickOn(form->cmdOK());
  });
  FileValues saved = file;
  saved.byteMin = 2;
  saved.sizeMin = "500";
  EXPECT_EQ(FileBytes(), saved.Bytes());
}

TEST_F(OptionsSettings, SizeTextsAreStoredAsTyped) {
  StartUp(nullptr);
  Show([&] {
    PickUnit(form->Combo1(), 2);
    QTest::keyClicks(form->Text1(), "abc");  // reads as 0
    PickUnit(form->Combo2(), 1);
    QTest::keyClicks(form->Text2(), "1,000");  // reads as 1
    ClickOn(form->cmdOK());
  });
  FileValues saved;
  saved.byteMin = 2;
  saved.sizeMin = "abc";
  saved.byteMax = 1;
  saved.sizeMax = "1,000";
  EXPECT_EQ(FileBytes(), saved.Bytes());
}

TEST_F(OptionsSettings, ExcludedFolderPickedTwiceIsStoredTwiceAndKeepsItsSubtreeOut) {
  const std::string walk = tree.Dir("walk");
  const std::string keep = tree.Dir("walk/keep");
  const std::string skip = tree.Dir("walk/skip");
  tree.Dir("walk/skip/inner");
  StartUp(nullptr);

  Show([&] {
    AddExcludedFolderThroughPicker(skip);
    AddExcludedFolderThroughPicker(skip);
    EXPECT_EQ(ExcludedFolders(),
              (QStringList{QString::fromStdString(skip), QString::fromStdString(skip)}));
    ClickOn(form->cmdOK());
  });
  FileValues saved;
  saved.nodir = skip + "|" + skip + "|";
  EXPECT_EQ(FileBytes(), saved.Bytes());
  EXPECT_EQ(Value("nodir"), "\"" + saved.nodir + "\"");
  EXPECT_EQ(AddAll(walk), (std::vector<std::string>{walk, keep}));

  // 削除 removes only a selected folder; キャンセル brings the stored list back.
  Show([&] {
    AddExcludedFolderThroughPicker(keep);
    ClickOn(form->Command2());  // nothing selected
    EXPECT_EQ(ExcludedFolders().size(), 3);
    SelectItem(0);
    ClickOn(form->Command2());
    EXPECT_EQ(ExcludedFolders(),
              (QStringList{QString::fromStdString(skip), QString::fromStdString(keep)}));
    // Nothing is left selected, so a second press removes no folder the user did not pick.
    EXPECT_TRUE(form->List1()->selectedItems().isEmpty());
    ClickOn(form->Command2());
    EXPECT_EQ(ExcludedFolders().size(), 2);
    ClickOn(form->cmdCancel());
  });
  EXPECT_EQ(ExcludedFolders(),
            (QStringList{QString::fromStdString(skip), QString::fromStdString(skip)}));
  EXPECT_EQ(FileBytes(), saved.Bytes());
  EXPECT_EQ(AddAll(walk), (std::vector<std::string>{walk, keep}));
}

TEST_F(OptionsSettings, NeitherEscapeNorEnterLeavesTheDialog) {
  FileValues file;
  file.noname = "old";
  StartUp(file);
  EXPECT_EQ(Show([&] {
              TypeOver(form->Text3(), "new");
              QTest::keyClick(form->Text3(), Qt::Key_Escape);
              QTest::keyClick(form->Text3(), Qt::Key_Return);  // no default button
              QApplication::processEvents();
              EXPECT_TRUE(form->isVisible());
              EXPECT_EQ(FocusName(), QStringLiteral("Text3"));
              // Back to キャンセル by the keyboard; Enter presses the button with the focus.
              for (int i = 0; i < 4; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
              EXPECT_EQ(FocusName(), QStringLiteral("cmdCancel"));
              QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }),
            QDialog::Rejected);
  EXPECT_EQ(form->Text3()->text(), QStringLiteral("old"));
}

// A window manager may draw a close button although the dialog asks for none: closing then
// throws the edits away and reads the file back, as キャンセル does.
TEST_F(OptionsSettings, TheWindowSystemsCloseActsAsCancel) {
  FileValues file;
  file.noname = "old";
  StartUp(file);
  const std::string before = FileBytes();
  EXPECT_EQ(Show([&] {
              TypeOver(form->Text3(), "new");
              form->windowHandle()->close();  // the window system's close
            }),
            QDialog::Rejected);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->Text3()->text(), QStringLiteral("old"));
  EXPECT_EQ(FileBytes(), before);
  EXPECT_EQ(Value("noname"), "\"old\"");
}

}  // namespace
}  // namespace optionstest
