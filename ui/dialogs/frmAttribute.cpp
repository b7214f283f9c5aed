// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/frmAttribute.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include "engine/FolderView.h"
#include "platform/text/NumberFormat.h"
#include "ui/EtchedFrame.h"
#include "ui/Fonts.h"
#include "ui/OptionGroupFocus.h"
#include "ui/dialogs/DialogGeometry.h"
#include "ui/widgets/QtText.h"
#include "ui/widgets/TitleBarOnly.h"
#include "ui/widgets/Twips.h"

namespace ui {

frmAttribute::frmAttribute(QWidget* parent)
    // The default resizable frame, with a title and no close, minimise or maximise box.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("frmAttribute"));
  ui::AskForTitleBarOnly(this);
  setWindowTitle(QStringLiteral("フォルダ属性の変更"));
  // No layout: the controls keep their places when the dialog is resized.
  resize(ui::TwipsToPixels(5355), ui::TwipsToPixels(2895));
  // The design leaves the fonts to the system's; a Japanese Windows draws dialogs in MS UI
  // Gothic 9 point, and its frames' captions and boxes were placed for that.
  setFont(DesignFont(QStringLiteral("MS UI Gothic"), 9));

  Label1 = new QLabel(this);
  Label1->setTextFormat(Qt::PlainText);
  Label1->setText(QStringLiteral("現在、選択されている 0個のフォルダの属性を変更します"));
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(TwipsRect(240, 210, 4320, 180));
  Label1->adjustSize();

  Frame1 = new EtchedFrame(QStringLiteral("属性変更の設定値"), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setGeometry(TwipsRect(240, 592, 2655, 510));
  Option1 = new QRadioButton(QStringLiteral("付け加える"), Frame1);
  Option1->setObjectName(QStringLiteral("Option1"));
  PlaceInFrame(Option1, TwipsRect(240, 240, 1140, 180));
  Option2 = new QRadioButton(QStringLiteral("外す"), Frame1);
  Option2->setObjectName(QStringLiteral("Option2"));
  PlaceInFrame(Option2, TwipsRect(1725, 240, 675, 180));
  Option1->setChecked(true);  // the two share Frame1 and so form one exclusive group
  KeepOneTabStop({Option1, Option2});

  Frame2 = new EtchedFrame(QStringLiteral("属性の種類"), this);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  Frame2->setGeometry(TwipsRect(255, 1327, 2640, 1350));
  Check1 = new QCheckBox(QStringLiteral("隠しフォルダ"), Frame2);
  Check1->setObjectName(QStringLiteral("Check1"));
  PlaceInFrame(Check1, TwipsRect(240, 285, 1290, 210));
  Check2 = new QCheckBox(QStringLiteral("読み取り専用"), Frame2);
  Check2->setObjectName(QStringLiteral("Check2"));
  PlaceInFrame(Check2, TwipsRect(240, 660, 1335, 210));
  Check3 = new QCheckBox(QStringLiteral("システムフォルダ"), Frame2);
  Check3->setObjectName(QStringLiteral("Check3"));
  PlaceInFrame(Check3, TwipsRect(240, 1035, 1620, 210));

  Command1 = new QPushButton(QStringLiteral("キャンセル"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setGeometry(TwipsRect(3570, 1867, 1545, 345));
  Command2 = new QPushButton(QStringLiteral("OK"), this);
  Command2->setObjectName(QStringLiteral("Command2"));
  Command2->setGeometry(TwipsRect(3570, 2332, 1545, 345));
  Command2->setDefault(true);

  // The direction first, then the boxes from the bottom one up, then キャンセル before OK.
  setTabOrder(Option2, Option1);
  setTabOrder(Option1, Check3);
  setTabOrder(Check3, Check2);
  setTabOrder(Check2, Check1);
  setTabOrder(Check1, Command1);
  setTabOrder(Command1, Command2);

  connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
  connect(Command2, &QPushButton::clicked, this, &frmAttribute::Command2_Click);
}

QString frmAttribute::CountLine(double count) {
  return QStringLiteral("現在、選択されている ") + ui::ToQt(platform::CountText(count)) +
         QStringLiteral("個のフォルダの属性を変更します");
}

void frmAttribute::SetItem(engine::FolderView* fv) {
  wfv = fv;
  Label1->setText(CountLine(fv != nullptr ? fv->SelectItemCount() : 0));
  Label1->adjustSize();
}

void frmAttribute::showEvent(QShowEvent* event) {
  // Of an option group only the selected button takes the focus, so the direction's selected
  // button is where the keyboard starts.
  if (!event->spontaneous()) {
    (Option1->isChecked() ? Option1 : Option2)->setFocus(Qt::OtherFocusReason);
  }
  QDialog::showEvent(event);
}

void frmAttribute::Command2_Click() {
  const bool hide = Check1->checkState() != Qt::Unchecked;
  const bool read = Check2->checkState() != Qt::Unchecked;
  const bool sys = Check3->checkState() != Qt::Unchecked;
  if (wfv != nullptr) {
    if (Option1->isChecked()) {
      wfv->SetAttribute(hide, read, sys);
    } else {
      wfv->DeleteAttribute(hide, read, sys);
    }
  }
  accept();
}

}  // namespace ui
