// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The delete confirmation: asks once per deletion whether the selected folders are to be
// deleted from the disk together with everything in them.
//
// FolderView::DeleteFolder has a new one created for every deletion (through DialogPrompts),
// puts itself into wflv and shows it modally. "はい(&Y)" sets the engine's YesNoFlg to 1 and
// "いいえ(&N)" sets it to 2; either then closes the dialog. The dialog deletes nothing itself.
//
// "いいえ(&N)" is the default button and has the keyboard focus when the dialog opens, so
// Enter keeps the folders. There is no cancel button: Escape does nothing. A close request
// writes nothing; the engine set YesNoFlg to 2 before showing the dialog, so it counts as "no".
// Each showing beeps and counts the selection anew for the third line. The dialog has its
// designed size while its lines fit; a longer one widens it just enough (see FitWidth).
//
// The same dialog confirms a move to the trash (FolderView::TrashFolder), made with
// Purpose::Trash: its texts then say that the folders go to the trash, and the buttons,
// focus and answers are those of the deletion.
#include <QDialog>

class QKeyEvent;
class QLabel;
class QPushButton;
class QShowEvent;

namespace engine {
class FolderView;
}

namespace ui {

class frmDelMsgDlg : public QDialog {
  Q_OBJECT

 public:
  enum class Purpose { Delete, Trash };

  explicit frmDelMsgDlg(QWidget* parent = nullptr, Purpose purpose = Purpose::Delete);

  // The engine that opened the dialog; not owned. Set before the dialog is shown.
  engine::FolderView* wflv = nullptr;

  QLabel* Image1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;         // the count question, set on every showing
  QPushButton* Command1 = nullptr;  // はい(&Y)
  QPushButton* Command2 = nullptr;  // いいえ(&N)

  // The count question for a selection of `count` folders.
  static QString CountQuestion(double count, Purpose purpose = Purpose::Delete);
  // Puts the count question for `count` folders into Label3, as every showing does with the
  // engine's count, and widens the dialog where the line would not fit its designed width.
  void ShowCount(double count);

 signals:
  // The system beep of a showing has sounded (the beep itself cannot be observed).
  void Beeped();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FitWidth();
  void Command1_Click();
  void Command2_Click();

  Purpose purpose_;
};

}  // namespace ui
