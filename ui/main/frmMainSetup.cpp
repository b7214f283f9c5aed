// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls at their designed places, its tool tips, its keys and its layout
// on resizing. Places and sizes are designed in twips and converted once, here.
#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMoveEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QStatusBar>

#include "ui/EtchedFrame.h"
#include "ui/Fonts.h"
#include "ui/OptionGroupFocus.h"
#include "ui/main/ButtonPictures.h"
#include "ui/main/ClientArea.h"
#include "ui/main/PictureButton.h"
#include "ui/main/frmMain.h"
#include "ui/widgets/ListViewWidget.h"
#include "ui/widgets/Twips.h"

namespace ui {

using ui::PixelsToTwips;
using ui::TwipsRect;
using ui::TwipsToPixels;

namespace {

// A status bar panel that asks for a width (in twips). It can be squeezed, so the panels never
// keep the window from being made small, and a long text never widens it.
class StatusPanel : public QLabel {
 public:
  StatusPanel(int widthTwips, QWidget* parent) : QLabel(parent), width_(TwipsToPixels(widthTwips)) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setTextFormat(Qt::PlainText);
  }
  QSize sizeHint() const override { return QSize(width_, QLabel::sizeHint().height()); }
  QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }

 private:
  int width_;
};

PictureButton* MakeButton(QWidget* parent, const char* name, const QRect& place,
                          const QColor& backColor) {
  auto* button = new PictureButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(place);
  button->SetBackColor(backColor);
  return button;
}

}  // namespace

void frmMain::SetupControls() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  setCentralWidget(client);
  // The form's own font, which the status bar and anything without a font of its own use.
  setFont(DesignFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));

  // Created first so that it lies behind the action buttons.
  Frame2 = new EtchedFrame(client);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  Frame2->setGeometry(TwipsRect(45, 1020, 7575, 525));

  const QColor darkGrey(64, 64, 64);
  const QColor blue(0, 0, 255);
  Command1 = MakeButton(client, "Command1", TwipsRect(270, 270, 1290, 615), darkGrey);
  Command2 = MakeButton(client, "Command2", TwipsRect(270, 270, 1290, 615), darkGrey);
  Command6 = MakeButton(client, "Command6", TwipsRect(720, 1095, 1395, 375), blue);
  Command5 = MakeButton(client, "Command5", TwipsRect(2385, 1095, 1395, 375), blue);
  Command4 = MakeButton(client, "Command4", TwipsRect(3855, 1095, 1395, 375), blue);
  Command3 =
      MakeButton(client, "Command3", TwipsRect(5580, 1095, 1395, 375), QColor(192, 255, 255));
  Command1->SetPicture(AddFolderPicture(Command1->PictureArea()));
  Command2->SetPicture(StopPicture(Command2->PictureArea()));
  Command6->SetPicture(SelectAllPicture(Command6->PictureArea()));
  Command5->SetPicture(RemovePicture(Command5->PictureArea()));
  Command4->SetPicture(AllClearPicture(Command4->PictureArea()));
  Command3->SetPicture(DeletePicture(Command3->PictureArea()));
  // Enter and Esc reach these two through SetupKeys; the flags give their look.
  Command1->setDefault(true);
  Command1->setAutoDefault(false);
  Command2->setAutoDefault(false);
  Command2->hide();

  Frame1 = new EtchedFrame(QStringLiteral("フォルダの追加方法"), client);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setGeometry(TwipsRect(1800, 30, 2430, 975));
  Frame1->setFont(
      DesignFont(QStringLiteral("ＭＳ Ｐゴシック"), 8.25));  // the option buttons take it too
  const struct {
    const char* name;
    const char* caption;
    QRect place;
  } options[3] = {
      {"Option1_0", "選択フォルダのみ", TwipsRect(210, 195, 1665, 210)},
      {"Option1_1", "サブフォルダ", TwipsRect(210, 450, 1665, 210)},
      {"Option1_2", "すべてのサブフォルダ", TwipsRect(210, 705, 1995, 210)},
  };
  for (int i = 0; i < 3; ++i) {
    Option1[i] = new QRadioButton(QString::fromUtf8(options[i].caption), Frame1);
    Option1[i]->setObjectName(QLatin1String(options[i].name));
    Option1[i]->setGeometry(options[i].place);
  }
  Option1[2]->setChecked(true);
  KeepOneTabStop({Option1[0], Option1[1], Option1[2]});

  ListView1 = new ui::ListViewWidget(*listStore_, client);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setGeometry(TwipsRect(-15, 1545, 7650, 4965));
  ListView1->setFont(DesignFont(QStringLiteral("MS UI Gothic"), 9.75));
  ListView1->setAcceptDrops(true);
  const struct {
    const char* header;
    int widthTwips;
    Qt::Alignment alignment;
  } columns[4] = {
      {"フォルダ名", 2400, Qt::AlignLeft},
      {"サイズ(ﾊﾞｲﾄ)", kSizeColumnTwips, Qt::AlignRight},
      {"フォルダの場所", 3500, Qt::AlignLeft},
      {"増減(ﾊﾞｲﾄ)", 1440, Qt::AlignRight},
  };
  for (int i = 0; i < 4; ++i) {
    ListView1->SetColumn(i, QString::fromUtf8(columns[i].header), columns[i].alignment,
                         TwipsToPixels(columns[i].widthTwips));
  }
  // The change column (the store's fourth) stands right of the size, hidden until ツール →
  // 前回との増減を表示 is checked, so the designed list is unchanged.
  ListView1->horizontalHeader()->moveSection(kChangeColumn, 2);
  ListView1->setColumnHidden(kChangeColumn, true);
  // The path takes what the name, the size and the change leave of the list's width.
  ListView1->SetFillColumn(2, TwipsToPixels(columns[2].widthTwips));

  // Placed in client-area coordinates over the status bar, where the central widget ends.
  clientArea_ = new ClientArea(*this);
  ProgressBar1 = new QProgressBar(clientArea_);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setGeometry(TwipsRect(1560, 6540, 5880, 210));
  ProgressBar1->hide();

  // The separator: a one-pixel line in the button-shadow colour along the top edge.
  Line1 = new QFrame(client);
  Line1->setObjectName(QStringLiteral("Line1"));
  Line1->setFrameShape(QFrame::NoFrame);
  Line1->setAutoFillBackground(true);
  QPalette linePalette = Line1->palette();
  linePalette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Dark));
  Line1->setPalette(linePalette);
  Line1->setGeometry(TwipsToPixels(105), TwipsToPixels(15), TwipsToPixels(6720 - 105), 1);

  SetupStatusBar();
  SetupKeys();
}

void frmMain::SetupStatusBar() {
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  setStatusBar(StatusBar1);
  StatusBar1->setFixedHeight(TwipsToPixels(300));
  // Panel 1 asks for its designed width; panel 2 asks for nothing and takes what is left
  // (its designed 5880 twips in a window of the designed width). So the count keeps its whole
  // width as long as the window has room for it, instead of giving a share of every pixel
  // missing for the two to panel 2.
  auto* panel1 = new StatusPanel(1500, StatusBar1);
  auto* panel2 = new StatusPanel(0, StatusBar1);
  panel1->setObjectName(QStringLiteral("Panel1"));
  panel2->setObjectName(QStringLiteral("Panel2"));
  StatusBar1->addWidget(panel1);
  StatusBar1->addWidget(panel2, 1);
  Panel1 = panel1;
  Panel2 = panel2;
}

// Outside a dialog Qt has no default or cancel button, so the window gives Enter and Esc
// their meaning itself. Enter presses the focused button if one has the focus (as a
// classic dialog does), otherwise the add button; Esc presses the stop button. A hidden
// button is not pressed.
void frmMain::SetupKeys() {
  auto pressDefault = [this] {
    auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
    if (focused != nullptr && focused->window() == this && focused->isVisible()) {
      focused->click();
    } else if (Command1->isVisible()) {
      Command1->click();
    }
  };
  for (QKeySequence key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
    connect(new QShortcut(key, this), &QShortcut::activated, this, pressDefault);
  }
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] {
    if (Command2->isVisible()) Command2->click();
  });
}

void frmMain::SetToolTips() {
  Command1->setToolTip(QStringLiteral("②リストにフォルダを追加します"));
  Command2->setToolTip(QStringLiteral("フォルダの追加をキャンセルします"));
  Frame1->setToolTip(QStringLiteral("①フォルダのリストへの追加方法を選択します"));
  Option1[0]->setToolTip(QStringLiteral("選択したフォルダのみ追加します"));
  Option1[1]->setToolTip(QStringLiteral("選択したフォルダとサブフォルダのみ追加します"));
  Option1[2]->setToolTip(
      QStringLiteral("選択したフォルダより下の階層にあるフォルダを全て追加します"));
  Frame2->setToolTip(QStringLiteral("リスト内の選択中のフォルダに対して処理をします"));
  Command3->setToolTip(QStringLiteral("フォルダをハードディスクから削除します"));
  Command4->setToolTip(QStringLiteral("リストをクリアします"));
  Command5->setToolTip(QStringLiteral("選択中のフォルダをリストから除外します"));
  Command6->setToolTip(QStringLiteral("リスト内の全てのフォルダを選択状態にします"));
}

void frmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  LayoutControls();
}

// A window manager frames the window after it is shown, and tells its size with a later event
// (at the first show the frame is not known yet); the layout runs again once it is.
void frmMain::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  if (frameGeometry().size() - size() != laidOutFrame_) LayoutControls();
}

// Computed in twips over the window's outer size W x H (its frame, title bar and menu bar
// included) and the status bar's height S, every value read when it is used. The designed
// allowances for what lies outside the client area were those of a Windows frame: 695 of the
// 2240 twips in height (the other 1545 are the list's top) and the 120 in width. Here the
// frame is the window manager's (none on the offscreen platform), so its real size takes their
// place, and the list meets the status bar whatever the title bar's height. A size is set only
// when the new value is greater than 1 twip, so a minimized or very small window keeps the
// list's last size while the band, the line and the progress bar's top still follow.
void frmMain::LayoutControls() {
  QCoreApplication::processEvents();

  const QSize frame = frameGeometry().size() - size();
  laidOutFrame_ = frame;
  // The client area lies below the menu bar; the status bar is part of it.
  const int clientTop = centralWidget()->geometry().top();
  const int frameHeight = PixelsToTwips(frame.height() + clientTop);
  const int frameWidth = PixelsToTwips(frame.width());
  constexpr int kListTop = 1545;
  constexpr int kWindowsFrameHeight = 2240 - kListTop;
  constexpr int kWindowsFrameWidth = 120;

  ListView1->move(0, TwipsToPixels(kListTop));
  const int listHeight = PixelsToTwips(frameGeometry().height()) -
                         PixelsToTwips(StatusBar1->height()) - (kListTop + frameHeight);
  if (listHeight > 1) ListView1->resize(ListView1->width(), TwipsToPixels(listHeight));
  if (PixelsToTwips(width()) > 1) {
    ListView1->resize(TwipsToPixels(PixelsToTwips(frameGeometry().width()) - frameWidth),
                      ListView1->height());
  }

  Frame2->setGeometry(ListView1->x(), TwipsToPixels(PixelsToTwips(ListView1->y()) - 525),
                      ListView1->width(), TwipsToPixels(525));

  Line1->setGeometry(0, 0, TwipsToPixels(PixelsToTwips(frameGeometry().width())), 1);

  const int barWidth =
      PixelsToTwips(frameGeometry().width()) - (1800 - kWindowsFrameWidth + frameWidth);
  const int barTop =
      PixelsToTwips(frameGeometry().height()) - (960 - kWindowsFrameHeight + frameHeight);
  ProgressBar1->setGeometry(TwipsToPixels(1560), TwipsToPixels(barTop),
                            barWidth > 1 ? TwipsToPixels(barWidth) : ProgressBar1->width(),
                            TwipsToPixels(225));
  update();
}

}  // namespace ui
