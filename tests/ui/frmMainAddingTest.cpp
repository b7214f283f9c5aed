// SPDX-License-Identifier: GPL-3.0-or-later
// Adding folders from the main window: the running count and the progress path, stopping
// with Esc, dropping, a failed add and the cancelled picker.
#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <functional>

#include "fixtures/NoPermissionOverride.h"
#include "frmMainFixture.h"

namespace frmmaintest {
namespace {

using frmMainAdding = MainWindowFixture;

// What the status bar showed right after each Adding event had been handled by the window.
struct Seen {
  QString panel1;
  QString panel2;
};

class frmMainAddingCount : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    auto windowsHandler = window->flv->Adding;
    window->flv->Adding = [this, windowsHandler](const std::string& path) {
      windowsHandler(path);
      seen.push_back({Panel1(), Panel2()});
    };
  }

  std::vector<Seen> seen;
};

TEST_F(frmMainAddingCount, CountsEveryFolderAndShowsEvery15thPathUntilTheAddEnds) {
  const std::vector<std::string> paths = MakeTree("forty", 40);
  PickAndAdd(tree.Path("forty"));

  ASSERT_EQ(seen.size(), 40u);
  for (int i = 0; i < 40; ++i) {
    const int count = i + 1;
    EXPECT_EQ(seen[i].panel1, CountText(count));
    const QString expected = count < 15   ? QString()
                             : count < 30 ? QString::fromStdString(paths[14])
                                          : QString::fromStdString(paths[29]);
    EXPECT_EQ(seen[i].panel2, expected) << "after folder " << count;
  }
  EXPECT_EQ(Panel1(), CountText(40));
  EXPECT_EQ(Panel2(), QString());
  EXPECT_TRUE(Idle());
  EXPECT_EQ(Keys(), paths);

  // A clear sets the count to the list's; the next add counts from 1 again.
  window->flv->AllClear();
  EXPECT_EQ(Panel1(), CountText(0));
  seen.clear();
  tree.Dir("again");
  PickAndAdd(tree.Path("again"));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].panel1, CountText(1));
}

// The count runs on from add to add: with 7 counted, the path shown first is that of the next
// add's 8th folder.
TEST_F(frmMainAddingCount, TheProgressPathFollowsTheRunningCountNotTheAdd) {
  MakeTree("seven", 7);
  PickAndAdd(tree.Path("seven"));
  const std::vector<std::string> second = MakeTree("ten", 10);
  seen.clear();
  PickAndAdd(tree.Path("ten"));
  ASSERT_EQ(seen.size(), 10u);
  EXPECT_EQ(seen[6].panel2, QString());
  EXPECT_EQ(seen[7].panel1, CountText(15));
  EXPECT_EQ(seen[7].panel2, QString::fromStdString(second[7]));
}

// Esc pressed while the add yields at its 15th folder stops the walk before the next one.
TEST_F(frmMainAddingCount, EscDuringAnAddStopsTheWalkAndKeepsWhatWasAdded) {
  const std::vector<std::string> paths = MakeTree("many", 60);
  InFirstYield inYield(window->Panel2, [&] {
    EXPECT_TRUE(window->Command2->isVisible());
    QTest::keyClick(window.get(), Qt::Key_Escape);
  });
  PickAndAdd(tree.Path("many"));

  ASSERT_TRUE(inYield.Ran());
  EXPECT_TRUE(window->flv->StopFlag());
  EXPECT_EQ(Keys(), std::vector<std::string>(paths.begin(), paths.begin() + 15));
  EXPECT_TRUE(Idle());
  EXPECT_EQ(Panel2(), QString());
}

// What runs in a yield of the add is seen by the folders listed after it, also by those the
// walk had already looked for ahead: a folder removed there (by a timer, as by anything the
// user or another window does) is not listed, and the add ends naming it.
TEST_F(frmMainAddingCount, AFolderRemovedDuringAYieldIsNotListed) {
  const std::vector<std::string> paths = MakeTree("many", 40);
  InFirstYield inYield(window->Panel2, [&] { std::filesystem::remove(paths[17]); });
  QString told;
  fixtures::AnswerNextModal([&](QWidget* dialog) {
    auto* picker = qobject_cast<QFileDialog*>(dialog);
    ASSERT_NE(picker, nullptr);
    picker->setDirectory(QString::fromStdString(paths[0]));
    fixtures::AnswerNextModal([&](QWidget* box) {
      told = fixtures::MessageBoxText(box);
      fixtures::PressButton(box, QMessageBox::Ok);
    });
    static_cast<QDialog*>(picker)->accept();
  });
  window->Command1->click();

  ASSERT_TRUE(inYield.Ran());
  EXPECT_TRUE(told.contains(QString::fromStdString(paths[17]))) << told.toStdString();
  EXPECT_EQ(Keys(), std::vector<std::string>(paths.begin(), paths.begin() + 17));
  EXPECT_TRUE(Idle());
}

// While an add runs, a drop (or the add command) in one of its yields starts no second add.
TEST_F(frmMainAddingCount, NoSecondAddStartsWhileOneRuns) {
  const std::vector<std::string> paths = MakeTree("first", 20);
  const std::string other = tree.Dir("other");
  InFirstYield inYield(window->Panel2, [&] {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(other))});
    Drop(&data);
    window->AddThroughPicker();  // would open the picker, which nobody answers
    EXPECT_TRUE(window->Command2->isVisible()) << "the outer add's buttons were restored";
  });
  PickAndAdd(tree.Path("first"));
  ASSERT_TRUE(inYield.Ran());
  EXPECT_EQ(Keys(), paths);
  EXPECT_TRUE(Idle());
}

// Enter while idle opens the picker; cancelling it changes nothing, not even for a moment.
TEST_F(frmMainAdding, EnterOpensThePickerAndCancellingItChangesNothing) {
  tree.Dir("one");
  PickAndAdd(tree.Path("one"));
  ASSERT_EQ(window->ListItems().Count(), 1);

  int stopShown = 0;
  struct ShowCounter : QObject {
    int* count;
    explicit ShowCounter(int* c) : count(c) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Show) ++*count;
      return false;
    }
  } counter(&stopShown);
  window->Command2->installEventFilter(&counter);

  bool opened = false;
  fixtures::AnswerNextModal([&](QWidget* dialog) {
    opened = qobject_cast<QFileDialog*>(dialog) != nullptr;
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  QTest::keyClick(window.get(), Qt::Key_Return);
  window->Command2->removeEventFilter(&counter);

  EXPECT_TRUE(opened);
  EXPECT_EQ(stopShown, 0);
  EXPECT_EQ(window->ListItems().Count(), 1);
  EXPECT_EQ(Panel1(), CountText(1));
  EXPECT_EQ(Panel2(), QString());
  EXPECT_TRUE(Idle());
}

TEST_F(frmMainAdding, TheModeIsReadFromTheOptionButtonsAtEachAdd) {
  tree.Dir("m/a/deep");
  tree.Dir("m/b");
  window->Option1[0]->setChecked(true);
  PickAndAdd(tree.Path("m"));
  EXPECT_EQ(Keys(), (std::vector<std::string>{tree.Path("m")}));
  window->Option1[1]->setChecked(true);
  PickAndAdd(tree.Path("m"));
  EXPECT_EQ(Keys(), (std::vector<std::string>{tree.Path("m"), tree.Path("m/a"), tree.Path("m/b")}));
  window->Option1[2]->setChecked(true);
  PickAndAdd(tree.Path("m"));
  EXPECT_EQ(Keys(), (std::vector<std::string>{tree.Path("m"), tree.Path("m/a"), tree.Path("m/b"),
                                              tree.Path("m/a/deep")}));
}

TEST_F(frmMainAdding, DroppingFilesAndAFolderAddsOnlyTheFolder) {
  const std::string folder = tree.Dir("dropped");
  const std::string file1 = tree.File("one.txt", 10);
  const std::string file2 = tree.File("two.txt", 20);
  // A stop left over from an earlier add does not end the drop after its leading files.
  window->flv->AddStop();

  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file1)),
                QUrl::fromLocalFile(QString::fromStdString(file2)),
                QUrl::fromLocalFile(QString::fromStdString(folder))});
  Drop(&data);
  EXPECT_EQ(Keys(), std::vector<std::string>{folder});
  EXPECT_EQ(Panel1(), CountText(1));
  EXPECT_EQ(Panel2(), QString());
  EXPECT_TRUE(Idle());
}

TEST_F(frmMainAdding, DroppingTextChangesNothing) {
  tree.Dir("here");
  QMimeData data;
  data.setText(QString::fromStdString(tree.Path("here")));
  window->Panel2->setText(QStringLiteral("left over"));
  Drop(&data);
  EXPECT_EQ(window->ListItems().Count(), 0);
  EXPECT_EQ(Panel1(), CountText(0));
  EXPECT_EQ(Panel2(), QString());
  EXPECT_TRUE(Idle());
}

// Stopping during a drop of several folders ends the current walk and skips the rest.
TEST_F(frmMainAddingCount, EscDuringADropSkipsTheRemainingFolders) {
  const std::vector<std::string> first = MakeTree("d1", 20);
  MakeTree("d2", 3);
  InFirstYield inYield(window->Panel2, [&] { QTest::keyClick(window.get(), Qt::Key_Escape); });
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(tree.Path("d1"))),
                QUrl::fromLocalFile(QString::fromStdString(tree.Path("d2")))});
  Drop(&data);
  ASSERT_TRUE(inYield.Ran());
  EXPECT_EQ(Keys(), std::vector<std::string>(first.begin(), first.begin() + 15));
  EXPECT_TRUE(Idle());
}

// A folder that cannot be read ends the add: the buttons return, panel 2 is cleared, the
// user is told once, naming the folder, and what was listed before stays.
TEST_F(frmMainAdding, AnUnreadableFolderEndsTheAddWithOneMessageAndKeepsTheEntries) {
  tree.Dir("good/a");
  const std::string locked = tree.Dir("bad/locked");
  tree.File("bad/locked/f", 5);
  tree.Chmod("bad/locked", 0);
  PickAndAdd(tree.Path("good"));
  ASSERT_EQ(window->ListItems().Count(), 2);

  fixtures::NoPermissionOverride enforce;
  fixtures::ExpectPermissionsEnforced();
  int messages = 0;
  bool idleWhenTold = false;
  QString text;
  auto tell = [&](QWidget* dialog) {
    ++messages;
    text = fixtures::MessageBoxText(dialog);
    idleWhenTold = Idle() && Panel2().isEmpty();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Quillmo"));
    fixtures::PressButton(dialog, QMessageBox::Ok);
  };
  fixtures::AnswerNextModal([&](QWidget* dialog) {
    auto* picker = qobject_cast<QFileDialog*>(dialog);
    ASSERT_NE(picker, nullptr);
    picker->setDirectory(QString::fromStdString(tree.Path("bad")));
    fixtures::AnswerNextModal(tell);
    static_cast<QDialog*>(picker)->accept();
  });
  window->Command1->click();

  EXPECT_EQ(messages, 1);
  EXPECT_TRUE(idleWhenTold);
  EXPECT_TRUE(text.contains(QString::fromStdString(locked))) << text.toStdString();
  EXPECT_EQ(Keys(), (std::vector<std::string>{tree.Path("good"), tree.Path("good/a")}));
  EXPECT_TRUE(Idle());
}

TEST_F(frmMainAdding, AnUnreadableDroppedFolderIsToldTheSameWay) {
  const std::string locked = tree.Dir("bad/locked");
  tree.Chmod("bad/locked", 0);
  fixtures::NoPermissionOverride enforce;
  fixtures::ExpectPermissionsEnforced();
  QString text;
  fixtures::AnswerNextModal([&](QWidget* dialog) {
    text = fixtures::MessageBoxText(dialog);
    fixtures::PressButton(dialog, QMessageBox::Ok);
  });
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(tree.Path("bad")))});
  Drop(&data);
  EXPECT_TRUE(fixtures::WaitForModalAnswers());
  EXPECT_TRUE(text.contains(QString::fromStdString(locked))) << text.toStdString();
  EXPECT_TRUE(Idle());
}

}  // namespace
}  // namespace frmmaintest
