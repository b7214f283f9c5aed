// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/frmDelMsgDlg.h"

#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>

#include "engine/FolderView.h"
#include "platform/text/NumberFormat.h"
#include "ui/Fonts.h"
#include "ui/dialogs/DialogGeometry.h"
#include "ui/dialogs/QuestionIcon.h"
#include "ui/widgets/QtText.h"
#include "ui/widgets/TitleBarOnly.h"
#include "ui/widgets/Twips.h"

namespace ui {
namespace {

// A label that sizes itself to its text from its designed top-left corner.
QLabel* AutoSizeLabel(QWidget* parent, const char* name, const QString& text, const QRect& at) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  label->setGeometry(at);
  label->adjustSize();
  return label;
}

// The designed frame, and the room the design leaves right of the longest line (Label3 ends
// 240 twips before the frame's edge).
constexpr int kDesignedWidth = 6105;
constexpr int kDesignedHeight = 1605;
constexpr int kRightMargin = 240;

}  // namespace

frmDelMsgDlg::frmDelMsgDlg(QWidget* parent, Purpose purpose)
    : QDialog(parent, kFixedDialogWithoutCloseBox), purpose_(purpose) {
  const bool trash = purpose == Purpose::Trash;
  setObjectName(QStringLiteral("frmDelMsgDlg"));
  ui::AskForTitleBarOnly(this);
  setWindowTitle(trash ? QStringLiteral("選択フォルダをごみ箱へ移動")
                       : QStringLiteral("選択フォルダの削除"));
  setFixedSize(ui::TwipsToPixels(kDesignedWidth), ui::TwipsToPixels(kDesignedHeight));

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(TwipsRect(236, 225, 480, 480));
  Image1->setPixmap(QuestionIconPixmap());
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  Label1 = AutoSizeLabel(this, "Label1",
                         QStringLiteral("フォルダに含まれるすべてのファイルとフォルダも"),
                         TwipsRect(1365, 225, 4140, 180));
  Label1->setFont(DesignFont(QStringLiteral("ＭＳ ゴシック"), 9));
  Label1->adjustSize();
  Label2 =
      AutoSizeLabel(this, "Label2",
                    trash ? QStringLiteral("一緒にごみ箱へ移動します（ごみ箱から元に戻せます）")
                          : QStringLiteral("同時にハードディスク内から消去されてしまいます"),
                    TwipsRect(1365, 465, 3780, 180));
  Label3 =
      AutoSizeLabel(this, "Label3", CountQuestion(0, purpose), TwipsRect(1365, 720, 4500, 180));

  const QFont buttonFont = DesignFont(QStringLiteral("MS UI Gothic"), 9);
  Command1 = new QPushButton(QStringLiteral("はい(&Y)"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setGeometry(TwipsRect(1605, 1170, 1380, 300));
  Command1->setFont(buttonFont);
  Command2 = new QPushButton(QStringLiteral("いいえ(&N)"), this);
  Command2->setObjectName(QStringLiteral("Command2"));
  Command2->setGeometry(TwipsRect(3120, 1170, 1380, 300));
  Command2->setFont(buttonFont);
  Command2->setDefault(true);

  // "No" comes first: the focus starts on it.
  setTabOrder(Command2, Command1);
  FitWidth();

  connect(Command1, &QPushButton::clicked, this, &frmDelMsgDlg::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &frmDelMsgDlg::Command2_Click);
}

QString frmDelMsgDlg::CountQuestion(double count, Purpose purpose) {
  return QStringLiteral("選択されている ") + ui::ToQt(platform::CountText(count)) +
         (purpose == Purpose::Trash ? QStringLiteral("個 のフォルダをごみ箱へ移動しますか？")
                                    : QStringLiteral("個 のフォルダを削除しますか？"));
}

void frmDelMsgDlg::ShowCount(double count) {
  Label3->setText(CountQuestion(count, purpose_));
  Label3->adjustSize();
  FitWidth();
}

// The lines keep their designed places and the dialog its designed width while they fit in
// it; a longer line (the trash's wording with many folders, a count of six digits, a stand-in
// font) widens the dialog just enough, and the buttons stay in the middle.
void frmDelMsgDlg::FitWidth() {
  int needed = ui::TwipsToPixels(kDesignedWidth);
  for (const QLabel* line : {Label1, Label2, Label3}) {
    needed = std::max(needed, line->geometry().right() + 1 + ui::TwipsToPixels(kRightMargin));
  }
  if (needed == width()) return;
  setFixedSize(needed, height());
  const int shift = (needed - ui::TwipsToPixels(kDesignedWidth)) / 2;
  Command1->move(TwipsRect(1605, 1170, 0, 0).left() + shift, Command1->y());
  Command2->move(TwipsRect(3120, 1170, 0, 0).left() + shift, Command2->y());
}

void frmDelMsgDlg::showEvent(QShowEvent* event) {
  // A window shown again by the system (restored from minimised) is not a new question.
  if (!event->spontaneous()) {
    QApplication::beep();
    emit Beeped();
    const QPoint placed = pos();
    const int placedWidth = width();
    ShowCount(wflv != nullptr ? wflv->SelectItemCount() : 0);
    // Placed over its owner for the width it had: keep it centred there.
    if (width() != placedWidth) move(placed.x() - (width() - placedWidth) / 2, placed.y());
    Command2->setFocus(Qt::OtherFocusReason);
  }
  QDialog::showEvent(event);
}

void frmDelMsgDlg::keyPressEvent(QKeyEvent* event) {
  // No cancel button: Escape must not close the dialog as a QDialog would.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void frmDelMsgDlg::Command1_Click() {
  if (wflv != nullptr) wflv->YesNoFlg = 1;
  accept();
}

void frmDelMsgDlg::Command2_Click() {
  if (wflv != nullptr) wflv->YesNoFlg = 2;
  reject();
}

}  // namespace ui
