// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The question about one folder that has the read-only or the system attribute, asked while
// FolderView::DeleteFolder walks the selection: delete it, delete it and all further folders
// of that kind, keep it, or keep it and all further folders of that kind.
//
// There is one instance, created on first use (by DialogPrompts) and reused for every
// question. Every use begins with SetFL, which sets the four fields anew; the engine then
// shows the dialog modally. The buttons write their answer into the engine in pal through its
// setters and close the dialog:
//   はい(&Y)       nothing
//   全てはい(&A)   att 1: flgReadOnly(1); att 2: flgSystem(1)
//   いいえ(&N)     flgIsFolder(true)
//   全ていいえ(&C) flgIsFolder(true), then att 1: flgReadOnly(2); att 2: flgSystem(2)
// "はい(&Y)" is the default button, but the focus starts on "全てはい(&A)" and Enter presses
// the button that has the focus. Escape and a close request act as "全ていいえ(&C)".
#include <QDialog>
#include <QString>
#include <cstdint>

class QLabel;
class QPushButton;
class QShowEvent;

namespace engine {
class FolderView;
}

namespace ui {

class frmDelFolder : public QDialog {
  Q_OBJECT

 public:
  explicit frmDelFolder(QWidget* parent = nullptr);

  // Prepares the question about the folder named flrName for the engine pl; attNo 1 asks about
  // the read-only attribute, any other value about the system attribute. Shows nothing.
  void SetFL(engine::FolderView* pl, std::int32_t attNo, const QString& flrName);

  engine::FolderView* pal = nullptr;  // the engine that asks; not owned
  QString Str1;                       // the statement about the folder
  QString Str2;                       // the question
  std::int32_t att = 0;               // 1 = read-only, 2 = system

  QLabel* Image1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* Command1 = nullptr;  // はい(&Y)
  QPushButton* Command2 = nullptr;  // 全てはい(&A)
  QPushButton* Command3 = nullptr;  // いいえ(&N)
  QPushButton* Command4 = nullptr;  // 全ていいえ(&C)

 public slots:
  // Escape and a close request both end here: the answer of "全ていいえ(&C)".
  void reject() override;

 signals:
  // The system beep of a showing has sounded (the beep itself cannot be observed).
  void Beeped();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
};

}  // namespace ui
