// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog as the user reaches it: the main window's options command shows the one
// OptionsForm modally, and what OK stores decides the window's next add.
#include <QAction>
#include <QListWidget>

#include "frmMainFixture.h"
#include "frmOptionsFixture.h"
#include "ui/settings/QtMyMdl.h"

namespace optionstest {
namespace {

class OptionsFromMainWindow : public frmmaintest::MainWindowFixture {
 protected:
  // The options command, answered by whileShown once the dialog is on screen and active.
  void ShowOptions(const std::function<void(ui::frmOptions&)>& whileShown) {
    bool ran = false;
    fixtures::AnswerNextModal([&](QWidget* dialog) {
      ASSERT_EQ(dialog, window->OptionsForm) << "the options command opened another dialog";
      ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
      EXPECT_EQ(FocusName(), QStringLiteral("cmdCancel"));
      ran = true;
      whileShown(*window->OptionsForm);
    });
    window->mn_option->trigger();  // returns when the dialog has closed
    EXPECT_TRUE(ran) << "the options dialog was not shown";
    EXPECT_FALSE(window->OptionsForm->isVisible());
  }
};

TEST_F(OptionsFromMainWindow, ABoundSavedInTheDialogKeepsFoldersOutOfTheNextAdd) {
  const std::string walk = tree.Dir("walk");
  tree.File("walk/big/data", 5000);
  tree.File("walk/small/data", 100);
  ASSERT_EQ(window->OptionsForm->MyMdl(), window->myMdl.get());

  ShowOptions([](ui::frmOptions& form) {
    PickUnit(form.Combo2(), 2);
    QTest::keyClicks(form.Text2(), "2");  // at most 2 KB
    ClickOn(form.cmdOK());
  });
  PickAndAdd(walk);
  EXPECT_EQ(Keys(), std::vector<std::string>{tree.Path("walk/small")});

  // A cancelled change of the bound is not what the next add applies.
  ShowOptions([](ui::frmOptions& form) {
    EXPECT_EQ(form.Text2()->text(), QStringLiteral("2"));
    TypeOver(form.Text2(), "10");
    ClickOn(form.cmdCancel());
  });
  PickAndAdd(walk);
  EXPECT_EQ(Keys(), std::vector<std::string>{tree.Path("walk/small")});
}

}  // namespace
}  // namespace optionstest
