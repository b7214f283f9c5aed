// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/frmDelFolder.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "engine/FolderView.h"
#include "ui/Fonts.h"
#include "ui/dialogs/DialogGeometry.h"
#include "ui/dialogs/QuestionIcon.h"
#include "ui/widgets/TitleBarOnly.h"
#include "ui/widgets/Twips.h"

namespace ui {
// Asks whether one folder with a special attribute may be deleted and records the answer as flags
// in the engine. The constructor builds the controls once and leaves both text labels empty. For
// each question SetFL must run before the dialog is shown: it stores the engine, the attribute and
// the texts, which showEvent then copies into the labels. An answer that sets flags writes them
// through pal before closing, so they are in place when the modal call returns.
frmDelFolder::frmDelFolder(QWidget* parent) : QDialog(parent, kFixedDialogWithoutCloseBox) {
  setObjectName(QStringLiteral("frmDelFolder"));
  ui::AskForTitleBarOnly(this);
  setWindowTitle(QStringLiteral("選択フォルダの削除"));
  setFixedSize(ui::TwipsToPixels(7215), ui::TwipsToPixels(1650));
  setFont(DesignFont(QStringLiteral("ＭＳ Ｐゴシック"), 9.75));

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(TwipsRect(570, 300, 480, 480));
  Image1->setPixmap(QuestionIconPixmap());
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  // Fixed-size lines; the text starts at their left edge. Only their height may grow, for a
  // stand-in font taller than the design's.
  // Label1 carries the folder's name: plain text, so that the name asked about is the real
  // one even when it looks like formatting ("<i>ital").
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setTextFormat(Qt::PlainText);
  Label1->setFont(DesignFont(QStringLiteral("ＭＳ ゴシック"), 9));
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setTextFormat(Qt::PlainText);
  Label2->setFont(DesignFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
  Label2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // A font taller than the place grows it around its middle: with top 23 and height 12 the centre
  // is 28, so a 16-pixel font moves the top to 20 and the line spans 20 to 35. setTop keeps the
  // bottom edge and so changes the height, which is why setHeight comes last.
  for (auto [label, top] : {std::pair{Label1, 345}, std::pair{Label2, 600}}) {
    QRect place = TwipsRect(1335, top, 5460, 180);
    const int height = label->fontMetrics().height();
    if (height > place.height()) {
      place.setTop(place.center().y() - height / 2);
      place.setHeight(height);
    }
    label->setGeometry(place);
  }

  // Holds the address of the member pointer, not its value, so that the loop below can store each
  // new button in Command1 to Command4.
  struct ButtonDesign {
    QPushButton** button;
    const char* name;
    QString caption;
    int left;
    double points;
  };
  const ButtonDesign buttons[] = {
      {&Command1, "Command1", QStringLiteral("はい(&Y)"), 637, 9},
      {&Command2, "Command2", QStringLiteral("全てはい(&A)"), 2152, 9},
      {&Command3, "Command3", QStringLiteral("いいえ(&N)"), 3682, 9.75},
      {&Command4, "Command4", QStringLiteral("全ていいえ(&C)"), 5197, 9.75},
  };
  for (const ButtonDesign& design : buttons) {
    auto* button = new QPushButton(design.caption, this);
    button->setObjectName(QString::fromLatin1(design.name));
    button->setGeometry(TwipsRect(design.left, 1185, 1380, 300));
    button->setFont(DesignFont(QStringLiteral("MS UI Gothic"), design.points));
    *design.button = button;
  }
  Command1->setDefault(true);

  // Without this chain Tab would follow creation order and start at Command1.
  setTabOrder(Command2, Command1);
  setTabOrder(Command1, Command3);
  setTabOrder(Command3, Command4);

  connect(Command1, &QPushButton::clicked, this, &frmDelFolder::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &frmDelFolder::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &frmDelFolder::Command3_Click);
  connect(Command4, &QPushButton::clicked, this, &frmDelFolder::reject);
}

void frmDelFolder::SetFL(engine::FolderView* pl, std::int32_t attNo, const QString& flrName) {
  att = attNo;
  const QString attribute =
      attNo == 1 ? QStringLiteral("読み取り専用") : QStringLiteral("システム");
  pal = pl;
  // For the name Temp and attNo 1 this gives "フォルダ 'Temp' は 読み取り専用 フォルダです".
  Str1 = QStringLiteral("フォルダ '") + flrName + QStringLiteral("' は ") + attribute +
         QStringLiteral(" フォルダです");
  Str2 = QStringLiteral("このフォルダを削除してもよろしいですか？");
}

void frmDelFolder::showEvent(QShowEvent* event) {
  // A window shown again by the system (restored from minimised) is not a new question.
  if (!event->spontaneous()) {
    QApplication::beep();
    emit Beeped();
    Label1->setText(Str1);
    Label2->setText(Str2);
    // The instance is reused: every question starts on "全てはい(&A)", wherever the last
    // answer left the focus.
    Command2->setFocus(Qt::OtherFocusReason);
  }
  QDialog::showEvent(event);
}

// Leaves the engine's flags as they were.
void frmDelFolder::Command1_Click() { accept(); }

void frmDelFolder::Command2_Click() {
  if (pal != nullptr) {
    if (att == 1) pal->flgReadOnly(1);
    if (att == 2) pal->flgSystem(1);
  }
  accept();
}

// Closes with accept() as the two yes buttons do, so the dialog's result does not tell them apart;
// the flag does.
void frmDelFolder::Command3_Click() {
  if (pal != nullptr) pal->flgIsFolder(true);
  accept();
}

void frmDelFolder::reject() {
  if (pal != nullptr) {
    pal->flgIsFolder(true);
    if (att == 1) pal->flgReadOnly(2);
    if (att == 2) pal->flgSystem(2);
  }
  // The qualified call closes the dialog; a plain reject() would call this override again without
  // end.
  QDialog::reject();
}

}  // namespace ui
