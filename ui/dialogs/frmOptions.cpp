// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog's reactions: activation on every showing, the unit changes, the checks
// on leaving a size box, the excluded-folder list, OK and キャンセル.
#include "ui/dialogs/frmOptions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>

#include "ui/dialogs/frmOptionsLenientNumber.h"
#include "ui/settings/QtFolderListBox.h"
#include "ui/settings/QtMyMdl.h"
#include "ui/widgets/QtText.h"

namespace ui {

// Marks the dialog's own changes to its controls for their duration (nested ones count too):
// focus moves they cause are not the user leaving a box.
class frmOptions::OwnChange {
 public:
  explicit OwnChange(frmOptions& form) : form_(form) { ++form_.ownChanges_; }
  ~OwnChange() { --form_.ownChanges_; }
  OwnChange(const OwnChange&) = delete;
  OwnChange& operator=(const OwnChange&) = delete;

 private:
  frmOptions& form_;
};

namespace {

// Gives the size box the system colour of role as its background, enabled or not.
void SetBackground(QLineEdit* edit, QPalette::ColorRole role) {
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Active, role));
  edit->setPalette(palette);
}

double SizeInBytes(const QLineEdit* size, const QComboBox* unit) {
  return frmOptions::FormatByte(LenientNumber(ui::FromQt(size->text())),
                                static_cast<std::int16_t>(unit->currentIndex()));
}

}  // namespace

frmOptions::frmOptions(QWidget* parent) : QDialog(parent) {
  SetupControls();

  connect(cmdOK_, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
  connect(cmdCancel_, &QPushButton::clicked, this, &frmOptions::cmdCancel_Click);
  // Programmatic index changes notify too (the store's loads and saves, the handlers here).
  connect(combo1_, &QComboBox::currentIndexChanged, this, &frmOptions::Combo1_Click);
  connect(combo2_, &QComboBox::currentIndexChanged, this, &frmOptions::Combo2_Click);
  connect(command1_, &QPushButton::clicked, this, &frmOptions::Command1_Click);
  connect(command2_, &QPushButton::clicked, this, &frmOptions::Command2_Click);

  for (QObject* watched : std::initializer_list<QObject*>{combo1_, combo2_, text1_, text2_, cmdOK_,
                                                          cmdCancel_, command1_, command2_}) {
    watched->installEventFilter(this);
  }
}

QWidget* frmOptions::Picture1(int index) const {
  return index >= 1 && index <= 2 ? picture1_[index - 1] : nullptr;
}

QLabel* frmOptions::Label(int number) const {
  return number >= 1 && number <= 7 ? labels_[number - 1] : nullptr;
}

double frmOptions::FormatByte(double size, std::int16_t cIdx) {
  switch (cIdx) {
    case 1:
      return size;
    case 2:
      return size * 1000;
    case 3:
      return size * 1000000;
    default:
      return 0;  // "なし", or nothing selected
  }
}

void frmOptions::UpdateSizeFields() {
  OwnChange change(*this);  // disabling a focused box moves the focus on
  const std::pair<QComboBox*, QLineEdit*> pairs[] = {{combo1_, text1_}, {combo2_, text2_}};
  for (const auto& [unit, size] : pairs) {
    if (unit->currentIndex() == 0) {
      size->setText(QString());
      SetBackground(size, QPalette::Button);
      size->setEnabled(false);
    } else {
      SetBackground(size, QPalette::Base);
      size->setEnabled(true);
    }
  }
}

void frmOptions::showEvent(QShowEvent* event) {
  // Non-spontaneous: sent once for every show(), before the window appears.
  if (!event->spontaneous()) Activate();
  QDialog::showEvent(event);
}

void frmOptions::Activate() {
  OwnChange change(*this);
  picture1_[0]->show();
  for (int i = 1; i < static_cast<int>(std::size(picture1_)); ++i) picture1_[i]->hide();
  SetUnitIndex(combo1_, 0);
  SetUnitIndex(combo2_, 0);
  if (myMdl_ != nullptr) myMdl_->LoadSettings();
  UpdateSizeFields();
  cmdCancel_->setFocus(Qt::OtherFocusReason);
}

void frmOptions::cmdOK_Click() {
  {
    OwnChange change(*this);
    if (myMdl_ != nullptr) myMdl_->SaveSettings();
  }
  accept();
}

void frmOptions::cmdCancel_Click() {
  {
    OwnChange change(*this);
    if (myMdl_ != nullptr) myMdl_->LoadSettings();
  }
  reject();
}

bool frmOptions::Page1OnScreen() const { return picture1_[0]->isVisible(); }

void frmOptions::Combo1_Click() {
  OwnChange change(*this);
  UpdateSizeFields();
  if (!Page1OnScreen()) return;  // hidden (start-up): nothing to move the focus in
  if (combo1_->currentIndex() == 0) {
    combo2_->setFocus(Qt::OtherFocusReason);
  } else {
    text1_->setFocus(Qt::OtherFocusReason);
  }
}

void frmOptions::Combo2_Click() {
  OwnChange change(*this);
  UpdateSizeFields();
  if (!Page1OnScreen()) return;
  if (combo2_->currentIndex() == 0) {
    combo1_->setFocus(Qt::OtherFocusReason);
  } else {
    text2_->setFocus(Qt::OtherFocusReason);
  }
}

void frmOptions::SetUnitIndex(QComboBox* combo, int index) {
  if (combo->currentIndex() != index) {
    combo->setCurrentIndex(index);  // notifies
  } else if (combo == combo1_) {
    Combo1_Click();
  } else {
    Combo2_Click();
  }
}

// Leaving the minimum: an emptied box drops its unit; a minimum above a maximum that has a
// unit takes the maximum's unit and text. A bound with "なし" counts as 0 bytes.
void frmOptions::Text1_LostFocus() {
  OwnChange change(*this);
  if (text1_->text().isEmpty() && combo1_->currentIndex() != 0) {
    SetUnitIndex(combo1_, 0);  // empties and disables the box, focus to the maximum's unit
    return;
  }
  const double max = SizeInBytes(text2_, combo2_);
  const double min = SizeInBytes(text1_, combo1_);
  if (min > max && combo2_->currentIndex() != 0) {
    SetUnitIndex(combo1_, combo2_->currentIndex());
    text1_->setText(text2_->text());
    combo2_->setFocus(Qt::OtherFocusReason);
  }
}

// Leaving the maximum: the same with the roles exchanged.
void frmOptions::Text2_LostFocus() {
  OwnChange change(*this);
  if (text2_->text().isEmpty() && combo2_->currentIndex() != 0) {
    SetUnitIndex(combo2_, 0);
    return;
  }
  const double min = SizeInBytes(text1_, combo1_);
  const double max = SizeInBytes(text2_, combo2_);
  if (min > max && combo1_->currentIndex() != 0) {
    SetUnitIndex(combo2_, combo1_->currentIndex());
    text2_->setText(text1_->text());
    combo1_->setFocus(Qt::OtherFocusReason);
  }
}

// Adds the picked folder at the end, even when it is listed already or lies inside a listed one.
// A folder whose path holds "|" cannot be kept: the list is stored with "|" after each folder,
// so such a path would come back as two other folders. The user is told, and nothing is added.
void frmOptions::Command1_Click() {
  if (myMdl_ == nullptr) return;
  const std::string folder = myMdl_->BrowseForFolder(this);
  if (folder.empty()) return;
  if (folder.find('|') != std::string::npos) {
    QMessageBox box(
        QMessageBox::Warning, QStringLiteral("Quillmo"),
        QStringLiteral("フォルダ「") + ui::ToQtIsolated(folder) +
            QStringLiteral("」は追加できません。\n\n"
                           "理由: パスに「|」が含まれています。除外するフォルダの一覧は"
                           "フォルダを「|」で区切って保存するため、「|」を含むフォルダは"
                           "指定できません。"),
        QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("BarInFolderMessage"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return;
  }
  settings::QtFolderListBox::AppendFolder(*list1_, folder);
}

// Removes the selected folder and leaves nothing selected: the list would otherwise select the
// next folder, and a second press would remove one the user never picked.
void frmOptions::Command2_Click() {
  const QList<QListWidgetItem*> selected = list1_->selectedItems();
  if (selected.isEmpty()) return;
  delete list1_->takeItem(list1_->row(selected.first()));
  list1_->selectionModel()->clear();
}

bool frmOptions::IsUsersFocusMove(const QEvent* event) const {
  if (ownChanges_ > 0 || !isVisible()) return false;
  switch (static_cast<const QFocusEvent*>(event)->reason()) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
      return true;
    default:
      // The dialog's own moves (OtherFocusReason), another window or a pop-up taking the
      // focus for a while: the user has not left the box.
      return false;
  }
}

bool frmOptions::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusIn:
      if (watched == text1_ || watched == text2_) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Coming back from another window or a pop-up (the box's own menu) is no entering.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
          static_cast<QLineEdit*>(watched)->selectAll();
        }
      }
      break;
    case QEvent::FocusOut:
      if (!IsUsersFocusMove(event)) break;
      if (watched == text1_) {
        Text1_LostFocus();
      } else if (watched == text2_) {
        Text2_LostFocus();
      } else if (watched == combo1_ || watched == combo2_) {
        UpdateSizeFields();
      }
      break;
    case QEvent::KeyPress: {
      // Enter presses the button that has the focus, as Space does. The buttons are not
      // auto-default (which would make one of them the dialog's default button), so Qt
      // leaves this to us.
      auto* button = qobject_cast<QPushButton*>(watched);
      const auto* key = static_cast<QKeyEvent*>(event);
      const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
      const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
      if (button != nullptr && enter && modifiers == Qt::NoModifier && !key->isAutoRepeat()) {
        button->click();
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

void frmOptions::keyPressEvent(QKeyEvent* event) {
  // No cancel button and no default button: Escape and Enter do nothing here (QDialog's
  // own handling would reject the dialog without reloading, or press a default button).
  QWidget::keyPressEvent(event);
}

void frmOptions::closeEvent(QCloseEvent* event) {
  // The dialog asks for no close button, but a window manager may draw one anyway (or close it
  // on Alt+F4): closing it then does what キャンセル does, edits thrown away and the settings
  // read back from the file. A close() from elsewhere is taken the same way. キャンセル's and
  // OK's done() hide the dialog without a close event.
  if (isVisible()) {
    event->ignore();
    cmdCancel_Click();
    return;
  }
  QDialog::closeEvent(event);
}

}  // namespace ui
