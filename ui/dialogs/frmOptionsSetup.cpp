// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog's controls: their names, captions, tags, designed places (in twips),
// fonts and the keyboard focus order; the option widget of each setting, for WidgetFor. The
// reactions are in frmOptions.cpp.
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRect>
#include <QStringList>
#include <QTabBar>
#include <cstddef>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/SettingKeys.h"
#include "ui/Fonts.h"
#include "ui/dialogs/DialogGeometry.h"
#include "ui/dialogs/frmOptions.h"
#include "ui/widgets/TitleBarOnly.h"
#include "ui/widgets/Twips.h"

namespace ui {

namespace {

using engine::SettingKey;
using engine::SettingKeys;
using ui::TwipsToPixels;

// The shared twips helper, under the short name this file's many places are written with.
constexpr auto& Twips = ui::TwipsRect;

template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Makes the option widgets: each named, carrying its setting's key in "Tag", starting on the
// setting's first-run value (a text starts empty), and filed under the key for WidgetFor.
class OptionWidgetMaker {
 public:
  using Filed = std::vector<std::pair<std::string_view, QWidget*>>;
  explicit OptionWidgetMaker(Filed& filed) : filed_(filed) {}

  // Starts on the setting's first-run unit.
  QComboBox* UnitBox(QWidget* parent, const char* name, const SettingKey& setting,
                     const QRect& place) {
    auto* combo = Make<QComboBox>(parent, name, setting);  // not editable: no typing
    combo->addItems({QStringLiteral("なし"), QStringLiteral("Byte"), QStringLiteral("KB"),
                     QStringLiteral("MB")});
    combo->setCurrentIndex(static_cast<int>(setting.defaultNumber));
    combo->setGeometry(place);
    return combo;
  }

  // Checked when the setting's first-run value is 1.
  QCheckBox* CheckBox(QWidget* parent, const char* name, const SettingKey& setting,
                      const QString& caption, const QRect& place) {
    auto* box = Make<QCheckBox>(parent, name, setting);
    box->setText(caption);
    box->setGeometry(place);
    if (setting.defaultNumber == 1) box->setChecked(true);
    return box;
  }

  QLineEdit* TextBox(QWidget* parent, const char* name, const SettingKey& setting,
                     const QRect& place) {
    auto* edit = Make<QLineEdit>(parent, name, setting);
    edit->setGeometry(place);
    return edit;
  }

  QListWidget* FolderList(QWidget* parent, const char* name, const SettingKey& setting,
                          const QRect& place) {
    auto* list = Make<QListWidget>(parent, name, setting);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setGeometry(place);
    return list;
  }

 private:
  template <typename Widget>
  Widget* Make(QWidget* parent, const char* name, const SettingKey& setting) {
    auto* widget = Named(new Widget(parent), name);
    const std::string_view key = setting.name;
    widget->setProperty("Tag", QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())));
    filed_.emplace_back(key, widget);
    return widget;
  }

  Filed& filed_;
};

// A label that sizes itself to its text, from its designed top-left corner.
QLabel* SizedLabel(QWidget* parent, const char* name, const QString& caption, int left, int top,
                   const QFont* font = nullptr) {
  auto* label = Named(new QLabel(parent), name);
  label->setTextFormat(Qt::PlainText);
  label->setText(caption);
  if (font != nullptr) label->setFont(*font);
  label->adjustSize();
  label->move(TwipsToPixels(left), TwipsToPixels(top));
  return label;
}

// A button that Enter does not press unless it has the focus: the dialog has no default
// button, and Qt would otherwise make the first auto-default button one (see eventFilter).
QPushButton* Button(QWidget* parent, const char* name, const QString& caption, const QRect& place) {
  auto* button = Named(new QPushButton(caption, parent), name);
  button->setAutoDefault(false);
  button->setDefault(false);
  button->setGeometry(place);
  return button;
}

}  // namespace

void frmOptions::SetupControls() {
  setObjectName(QStringLiteral("frmOptions"));
  setWindowTitle(QStringLiteral("Quillmo － オプション"));
  // A fixed dialog border with a title only: no minimize, maximize or close button and no
  // system menu. Owned by the main window, it has no taskbar entry of its own.
  setWindowFlags(kFixedDialogWithoutCloseBox);
  ui::AskForTitleBarOnly(this);
  setFixedSize(TwipsToPixels(kClientWidthTwips), TwipsToPixels(kClientHeightTwips));
  setFont(DesignFont(QStringLiteral("ＭＳ Ｐゴシック"),
                     9));  // a window does not inherit its owner's font
  setSizeGripEnabled(false);

  // The two pages. Only the first holds controls; the second stays hidden.
  for (int i = 0; i < 2; ++i) {
    picture1_[i] = new QWidget(this);
    picture1_[i]->setObjectName(QStringLiteral("Picture1_%1").arg(i + 1));
  }
  picture1_[0]->setGeometry(Twips(60, -15, 6735, 4365));
  picture1_[1]->setGeometry(Twips(90, -15, 6735, 4365));
  picture1_[1]->hide();
  QWidget* page = picture1_[0];

  cmdOK_ = Button(this, "cmdOK", QStringLiteral("OK"), Twips(4215, 4530, 1095, 375));
  cmdCancel_ =
      Button(this, "cmdCancel", QStringLiteral("キャンセル"), Twips(5430, 4530, 1095, 375));

  // The tab strip lies outside the client area, so it is never seen; nothing uses it, and
  // the keyboard never reaches it.
  tabStrip1_ = Named(new QTabBar(this), "TabStrip1");
  const int tab = tabStrip1_->addTab(QStringLiteral("ﾌｫﾙﾀﾞの追加"));
  tabStrip1_->setTabData(tab, QStringLiteral("k_addfolder"));
  tabStrip1_->setTabToolTip(tab, QStringLiteral("フォルダをリストに追加する時の設定"));
  tabStrip1_->setFocusPolicy(Qt::NoFocus);
  tabStrip1_->setGeometry(Twips(10000, 10000, 6870, 4785));

  const QFont labelFont = DesignFont(QStringLiteral("ＭＳ Ｐゴシック"), 9.75);
  const QFont noteFont = DesignFont(QStringLiteral("ＭＳ ゴシック"), 8.25);

  optionWidgets_.clear();
  OptionWidgetMaker option(optionWidgets_);

  frame1_ = Named(new QGroupBox(QStringLiteral("次の属性のフォルダは追加しない:"), page), "Frame1");
  frame1_->setGeometry(Twips(195, 255, 6300, 570));
  check1_ = option.CheckBox(frame1_, "Check1", SettingKeys::kFlrReadOnly,
                            QStringLiteral("読み取り専用"), Twips(570, 240, 1620, 255));
  check2_ = option.CheckBox(frame1_, "Check2", SettingKeys::kFlrHidden,
                            QStringLiteral("隠しフォルダ"), Twips(2400, 240, 1620, 255));
  check3_ = option.CheckBox(frame1_, "Check3", SettingKeys::kFlrSystem,
                            QStringLiteral("システムフォルダ"), Twips(4245, 240, 1620, 255));

  labels_[0] = SizedLabel(page, "Label1", QStringLiteral("サイズの指定:"), 195, 1185, &labelFont);
  labels_[1] = SizedLabel(page, "Label2", QStringLiteral("最小"), 195, 1500);
  text1_ = option.TextBox(page, "Text1", SettingKeys::kSizeMin, Twips(660, 1440, 870, 300));
  combo1_ = option.UnitBox(page, "Combo1", SettingKeys::kByteMin, Twips(1530, 1440, 690, 300));
  labels_[2] = SizedLabel(page, "Label3", QStringLiteral("最大"), 2745, 1485);
  text2_ = option.TextBox(page, "Text2", SettingKeys::kSizeMax, Twips(3195, 1440, 870, 300));
  combo2_ = option.UnitBox(page, "Combo2", SettingKeys::kByteMax, Twips(4065, 1440, 690, 300));

  labels_[6] = SizedLabel(
      page, "Label7",
      QStringLiteral("以下のフォルダとフォルダに含まれる全てのサブフォルダはリストに追加しない:"),
      180, 2100, &labelFont);
  list1_ = option.FolderList(page, "List1", SettingKeys::kNoDir, Twips(180, 2355, 5130, 780));
  command1_ = Button(page, "Command1", QStringLiteral("追加"), Twips(5505, 2370, 975, 315));
  command2_ = Button(page, "Command2", QStringLiteral("削除"), Twips(5505, 2790, 975, 315));

  labels_[3] = SizedLabel(page, "Label4",
                          QStringLiteral("フォルダ名に以下の文字列を含むフォルダは追加しない:"),
                          180, 3510, &labelFont);
  text3_ = option.TextBox(page, "Text3", SettingKeys::kNoName, Twips(180, 3765, 6300, 270));
  labels_[4] = SizedLabel(page, "Label5", QStringLiteral("※複数の場合は , (ｶﾝﾏ)で区切る "), 180,
                          4050, &noteFont);
  QPalette notePalette = labels_[4]->palette();
  notePalette.setColor(QPalette::WindowText, notePalette.color(QPalette::Highlight));
  labels_[4]->setPalette(notePalette);

  // How an add counts and what it does with a folder it cannot read: below the page, beside
  // the buttons, where the designed dialog has room; the designed controls keep their places.
  check4_ =
      option.CheckBox(this, "Check4", SettingKeys::kLinksOnce,
                      QStringLiteral("ハードリンクは一度だけ数える"), Twips(255, 4440, 3840, 255));
  check5_ = option.CheckBox(this, "Check5", SettingKeys::kGoOnUnreadable,
                            QStringLiteral("読めないフォルダは飛ばして続ける"),
                            Twips(255, 4725, 3840, 255));

  // How much the history of adds keeps: a row of its own below the buttons. Empty means the
  // default, which the boxes show as their placeholder.
  historyLabels_[0] =
      SizedLabel(this, "Label8", QStringLiteral("履歴に残す追加の数:"), 255, 5085, &labelFont);
  text4_ = option.TextBox(this, "Text4", SettingKeys::kHistoryAdds, Twips(2040, 5040, 600, 270));
  text4_->setPlaceholderText(QString::number(SettingKeys::kDefaultHistoryAdds));
  historyLabels_[1] =
      SizedLabel(this, "Label9", QStringLiteral("履歴の上限(MB):"), 3060, 5085, &labelFont);
  text5_ =
      option.TextBox(this, "Text5", SettingKeys::kHistoryMegabytes, Twips(4500, 5040, 810, 270));
  text5_->setPlaceholderText(QString::number(SettingKeys::kDefaultHistoryMegabytes));

  SetupFocusOrder();
}

QWidget* frmOptions::WidgetFor(const SettingKey& key) const {
  for (const auto& [filedKey, widget] : optionWidgets_) {
    if (filedKey == key.name) return widget;
  }
  return nullptr;
}

void frmOptions::SetupFocusOrder() {
  QWidget* const order[] = {cmdOK_,  text1_,    text2_,    combo1_, combo2_, cmdCancel_,
                            list1_,  command1_, command2_, text3_,  check2_, check1_,
                            check3_, check4_,   check5_,   text4_,  text5_};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

}  // namespace ui
