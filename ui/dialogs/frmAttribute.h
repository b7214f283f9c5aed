// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The attribute dialog: the user ticks which of the hidden, read-only and system attributes to
// add to or remove from the folders of the selected entries.
//
// FolderView::AttributeChange has a new one created each time (through DialogPrompts), hands
// it the engine with SetItem and shows it modally; so it always opens with the three boxes
// clear and "付け加える" selected. OK (the default button, also for Enter on an option button
// or a check box) calls the engine's SetAttribute or DeleteAttribute with the three ticks and
// closes once that call has returned. キャンセル, Escape and a close request close it and
// change nothing.
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QShowEvent;

namespace engine {
class FolderView;
}

namespace ui {

class frmAttribute : public QDialog {
  Q_OBJECT

 public:
  explicit frmAttribute(QWidget* parent = nullptr);

  // Remembers the engine and writes the count of its selected folders into Label1.
  void SetItem(engine::FolderView* fv);

  engine::FolderView* wfv = nullptr;  // the engine OK acts on; not owned

  QLabel* Label1 = nullptr;
  QGroupBox* Frame1 = nullptr;
  QRadioButton* Option1 = nullptr;  // 付け加える
  QRadioButton* Option2 = nullptr;  // 外す
  QGroupBox* Frame2 = nullptr;
  QCheckBox* Check1 = nullptr;      // hidden
  QCheckBox* Check2 = nullptr;      // read-only
  QCheckBox* Check3 = nullptr;      // system
  QPushButton* Command1 = nullptr;  // キャンセル
  QPushButton* Command2 = nullptr;  // OK

  // Label1's text for a selection of `count` folders.
  static QString CountLine(double count);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Command2_Click();
};

}  // namespace ui
