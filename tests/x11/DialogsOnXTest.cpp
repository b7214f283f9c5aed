// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs on an X server with a window manager: what the window manager lets the user do
// with them (_NET_WM_ALLOWED_ACTIONS), what its close does, and the options and attribute
// dialogs driven through the server.
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <functional>
#include <memory>

#include "XServer.h"
#include "ui/dialogs/frmAbout.h"
#include "ui/dialogs/frmAttribute.h"
#include "ui/dialogs/frmDelFolder.h"
#include "ui/dialogs/frmDelMsgDlg.h"
#include "ui/frmOptionsFixture.h"

namespace xtest {
namespace {

// The actions the window manager offers for a shown window, once it has set them.
QStringList AllowedActions(QWidget* window) {
  QStringList actions;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        actions = AtomProperty(window, "_NET_WM_ALLOWED_ACTIONS");
        return !actions.isEmpty() && !FrameExtents(window).isEmpty();
      },
      15000))
      << "the window manager did not take the window";
  return actions;
}

void ExpectATitleBarWithoutMinimiseOrMaximise(QWidget* dialog) {
  const QStringList actions = AllowedActions(dialog);
  EXPECT_FALSE(actions.contains(QStringLiteral("_NET_WM_ACTION_MINIMIZE")))
      << actions.join(' ').toStdString();
  EXPECT_FALSE(actions.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE_HORZ")))
      << actions.join(' ').toStdString();
  EXPECT_FALSE(actions.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE_VERT")))
      << actions.join(' ').toStdString();
  const QList<int> extents = FrameExtents(dialog);
  ASSERT_EQ(extents.size(), 4);
  EXPECT_GT(extents[2], extents[3]) << "no title bar above the dialog";
  EXPECT_TRUE(AtomProperty(dialog, "_NET_WM_WINDOW_TYPE")
                  .contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG")));
}

using OptionsOnX = optionstest::OptionsFixture;

TEST_F(OptionsOnX, HasATitleBarWithoutMinimiseOrMaximise) {
  StartUp(nullptr);
  Show([&] {
    ExpectATitleBarWithoutMinimiseOrMaximise(form);
    optionstest::ClickOn(form->cmdCancel());
  });
}

TEST_F(OptionsOnX, DeleteTwiceRemovesOnlyThePickedFolder) {
  optionstest::FileValues file;
  file.nodir = "/srv/a|/srv/b|/srv/c|";
  StartUp(file);
  Show([&] {
    QListWidget* list = form->List1();
    ASSERT_EQ(list->count(), 3);
    ClickAt(list->viewport(), list->visualItemRect(list->item(0)).center());
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->item(0)->isSelected(); }, 3000));
    for (int press = 0; press < 2; ++press) {
      ClickOn(form->Command2());
      QTest::qWait(150);
    }
    EXPECT_EQ(ExcludedFolders(), (QStringList{QStringLiteral("/srv/b"), QStringLiteral("/srv/c")}));
    EXPECT_TRUE(list->selectedItems().isEmpty());
    optionstest::ClickOn(form->cmdCancel());
  });
}

// Openbox offers a close (button and Alt+F4) on every window; closing the options dialog then
// throws the edits away as キャンセル does. A window manager that honours the dialog's request
// offers no close at all (icewm, jwm).
TEST_F(OptionsOnX, TheWindowManagersCloseActsAsCancel) {
  optionstest::FileValues file;
  file.noname = "old";
  StartUp(file);
  const std::string before = FileBytes();
  bool offered = false;
  EXPECT_EQ(Show([&] {
              optionstest::TypeOver(form->Text3(), QStringLiteral("new"));
              offered = AllowedActions(form).contains(QStringLiteral("_NET_WM_ACTION_CLOSE"));
              if (offered) {
                EXPECT_TRUE(WaitUntilActive(form))
                    << "the window manager did not activate the dialog";
                // On a heavily loaded machine the shortcut now and then has no effect (about one
                // run in twenty with two dozen servers at once); a close that is handled ends the
                // dialog on one of these presses, one that is ignored on none.
                for (int attempt = 0; attempt < 3 && form->isVisible(); ++attempt) {
                  PressKeys(QStringLiteral("alt+F4"));
                  (void)QTest::qWaitFor([&] { return !form->isVisible(); }, 1500);  // retried above
                }
              } else {
                optionstest::ClickOn(form->cmdCancel());
              }
            }),
            QDialog::Rejected);
  EXPECT_EQ(form->Text3()->text(), QStringLiteral("old"));
  EXPECT_EQ(FileBytes(), before);
  if (QGuiApplication::platformName() == QLatin1String("xcb") &&
      qEnvironmentVariable("QUILLMO_TEST_WM", QStringLiteral("openbox")) ==
          QLatin1String("openbox")) {
    EXPECT_TRUE(offered) << "openbox offered no close: the close was not tried";
  }
}

TEST(DialogsOnX, NoneOffersMinimiseOrMaximise) {
  QWidget owner;
  owner.resize(640, 480);
  owner.show();
  const std::function<QWidget*()> makers[] = {
      [&] { return new ui::frmDelMsgDlg(&owner); }, [&] { return new ui::frmDelFolder(&owner); },
      [&] { return new ui::frmAttribute(&owner); }, [&] { return new ui::frmAbout(&owner); }};
  for (const auto& make : makers) {
    std::unique_ptr<QWidget> dialog(make());
    SCOPED_TRACE(dialog->objectName().toStdString());
    dialog->show();
    ExpectATitleBarWithoutMinimiseOrMaximise(dialog.get());
  }
}

TEST(AttributeOnX, EveryControlLiesInItsFramesContentsUnderTheCaption) {
  ui::frmAttribute dialog;
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  AllowedActions(&dialog);
  const struct {
    QWidget* control;
    QGroupBox* frame;
  } controls[] = {{dialog.Option1, dialog.Frame1},
                  {dialog.Option2, dialog.Frame1},
                  {dialog.Check1, dialog.Frame2},
                  {dialog.Check2, dialog.Frame2},
                  {dialog.Check3, dialog.Frame2}};
  for (const auto& [control, frame] : controls) {
    SCOPED_TRACE(control->objectName().toStdString());
    ASSERT_EQ(control->parentWidget(), static_cast<QWidget*>(frame));
    const QRect contents = frame->contentsRect();
    EXPECT_TRUE(contents.contains(control->geometry()))
        << "contents " << contents.y() << ".." << contents.bottom() << ", control " << control->y()
        << ".." << control->geometry().bottom();
    EXPECT_GE(control->height(), control->sizeHint().height() - 1) << "the control is squeezed";
  }
}

}  // namespace
}  // namespace xtest
