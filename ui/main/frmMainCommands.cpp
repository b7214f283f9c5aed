// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands: the action buttons Command3..Command6, the menu bar with its four
// menus and the list's pop-up menu, and what they open (the options and about dialogs, the
// help file). Every command calls one engine operation, one reaction of the window or one
// dialog. Called once from the start-up, after the adding, sorting and opening reactions are
// connected and before the window takes its designed size (the menu bar made here comes on
// top of the designed client area).
//
// While an add runs, the window handles events only inside the add's yields; a command given
// then runs nested inside the add. Removing entries and clearing the list are safe there (the
// walk holds no list positions), and a second add is refused by the add itself. Deletion and
// attribute change are refused with a beep: deleting under a running walk would end it with
// errors for folders that the user just had deleted, and both would change the disk the walk
// is reading. They work again once the add has ended.
#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPoint>
#include <QStringList>
#include <QUrl>
#include <string>

#include "engine/FolderView.h"
#include "engine/ListExport.h"
#include "engine/Messages.h"
#include "engine/list/ListView.h"
#include "history/HistoryStore.h"
#include "platform/FolderTrash.h"
#include "platform/FsError.h"
#include "ui/dialogs/frmAbout.h"
#include "ui/dialogs/frmOptions.h"
#include "ui/main/PictureButton.h"
#include "ui/main/SizeMapWindow.h"
#include "ui/main/frmMain.h"
#include "ui/settings/FolderOpener.h"
#include "ui/widgets/ListViewWidget.h"
#include "ui/widgets/QtText.h"

namespace ui {

namespace {

QMenu* AddMenu(QMenuBar* bar, const char* name, const QString& caption) {
  QMenu* menu = bar->addMenu(caption);
  menu->setObjectName(QLatin1String(name));
  return menu;
}

QAction* AddItem(QMenu* menu, const char* name, const QString& caption) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(QLatin1String(name));
  return item;
}

// A path as a percent-encoded file URL. An absolute POSIX path is encoded byte for byte, so
// that bytes that are not valid UTF-8 come back as they were; another (a Windows path) goes
// through QUrl.
QByteArray FileUrl(const std::string& path) {
  if (!path.empty() && path.front() == '/') {
    return "file://" + QByteArray::fromStdString(path).toPercentEncoding("/");
  }
  return QUrl::fromLocalFile(QDir::fromNativeSeparators(ui::ToQt(path))).toEncoded();
}

QAction* AddSeparator(QMenu* menu, const char* name) {
  QAction* line = menu->addSeparator();
  line->setObjectName(QLatin1String(name));
  return line;
}

}  // namespace

void frmMain::ConnectCommands() {
  flv->SetPrompts(&prompts_);
  trash_ = platform::CreateFolderTrash();
  flv->SetTrash(trash_.get());
  // Each list command has a button and two menu twins; all three run the same call.
  auto allClear = [this] { flv->AllClear(); };
  auto removeFolder = [this] { flv->RemoveFolder(); };
  auto allSelect = [this] { flv->AllSelect(true); };
  connect(Command3, &QPushButton::clicked, this, &frmMain::DeleteSelectedFolders);
  connect(Command4, &QPushButton::clicked, this, allClear);
  connect(Command5, &QPushButton::clicked, this, removeFolder);
  connect(Command6, &QPushButton::clicked, this, allSelect);

  SetupMenus();

  connect(mn_add, &QAction::triggered, this, &frmMain::AddThroughPicker);
  connect(mn_save, &QAction::triggered, this, &frmMain::SaveListThroughPicker);
  connect(mn_end, &QAction::triggered, this, &frmMain::EndProgram);
  connect(mn_remove, &QAction::triggered, this, removeFolder);
  connect(mn_clear, &QAction::triggered, this, allClear);
  connect(mn_delete, &QAction::triggered, this, &frmMain::DeleteSelectedFolders);
  connect(mn_trash, &QAction::triggered, this, &frmMain::MoveSelectedFoldersToTrash);
  connect(mn_allselect, &QAction::triggered, this, allSelect);
  connect(mn_attribute, &QAction::triggered, this, &frmMain::ChangeSelectedAttributes);
  connect(mn_option, &QAction::triggered, this, &frmMain::ShowOptions);
  connect(mn_sizemap, &QAction::triggered, this, &frmMain::ShowSizeMap);
  connect(mn_showchange, &QAction::toggled, this, &frmMain::ShowChangeColumn);
  connect(mn_vanished, &QAction::triggered, this, &frmMain::ShowVanishedFolders);
  connect(mn_clearhistory, &QAction::triggered, this, &frmMain::ClearHistory);
  // A build without a history store has nothing to show or clear.
  for (QAction* item : {mn_showchange, mn_vanished, mn_clearhistory})
    item->setEnabled(history::HistoryAvailable());
  connect(mn_help, &QAction::triggered, this, &frmMain::ShowHelp);
  connect(mn_version, &QAction::triggered, this, &frmMain::ShowVersion);
  connect(mn_pop_open, &QAction::triggered, this, &frmMain::OpenSelectedFolder);
  connect(mn_pop_copypath, &QAction::triggered, this, &frmMain::CopySelectedPaths);
  connect(mn_pop_attribute, &QAction::triggered, this, &frmMain::ChangeSelectedAttributes);
  connect(mn_pop_remove, &QAction::triggered, this, removeFolder);
  connect(mn_pop_clear, &QAction::triggered, this, allClear);
  // Deletes like its twin in the menu bar: a user choosing it expects no less.
  connect(mn_pop_delete, &QAction::triggered, this, &frmMain::DeleteSelectedFolders);
  connect(mn_pop_trash, &QAction::triggered, this, &frmMain::MoveSelectedFoldersToTrash);
  connect(mn_pop_allselect, &QAction::triggered, this, allSelect);

  connect(mn_2, &QMenu::aboutToShow, this, &frmMain::EnableEditMenu);
  connect(mn_3, &QMenu::aboutToShow, this, &frmMain::EnableToolsMenu);

  connect(ListView1, &ui::ListViewWidget::MouseButtonReleased, this, &frmMain::OnListMouseReleased);
  // The pop-up comes with the release of the right button alone; the toolkit's own context
  // menu request (on the press, or the menu key) must not bring up anything else.
  ListView1->setContextMenuPolicy(Qt::PreventContextMenu);
  ListView1->installEventFilter(this);
}

void frmMain::SetupMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MenuBar"));

  mn_1 = AddMenu(bar, "mn_1", QStringLiteral("ファイル(&F)"));
  mn_add = AddItem(mn_1, "mn_add", QStringLiteral("フォルダ追加(&A)"));
  // Beside the add, before the end: the designed items keep their order around it.
  mn_save = AddItem(mn_1, "mn_save", QStringLiteral("一覧を保存(&S)..."));
  mn_end = AddItem(mn_1, "mn_end", QStringLiteral("終了(&E)"));

  mn_2 = AddMenu(bar, "mn_2", QStringLiteral("編集(&E)"));
  mn_remove = AddItem(mn_2, "mn_remove", QStringLiteral("リストから削除(&R)"));
  mn_clear = AddItem(mn_2, "mn_clear", QStringLiteral("リストをクリア(&C)"));
  mn1 = AddSeparator(mn_2, "mn1");
  mn_delete = AddItem(mn_2, "mn_delete", QStringLiteral("フォルダを削除(&D)"));
  mn_trash = AddItem(mn_2, "mn_trash", QStringLiteral("ごみ箱へ移動(&G)"));
  mn2 = AddSeparator(mn_2, "mn2");
  mn_allselect = AddItem(mn_2, "mn_allselect", QStringLiteral("全て選択(&A)"));

  mn_3 = AddMenu(bar, "mn_3", QStringLiteral("ツール(&T)"));
  mn_attribute = AddItem(mn_3, "mn_attribute", QStringLiteral("フォルダ属性の変更(&Z)"));
  mn_option = AddItem(mn_3, "mn_option", QStringLiteral("オプション(&O)"));
  mn_sizemap = AddItem(mn_3, "mn_sizemap", QStringLiteral("サイズマップ(&M)"));
  // The history of adds, after the designed items (frmMainHistory.cpp).
  mn6 = AddSeparator(mn_3, "mn6");
  mn_showchange = AddItem(mn_3, "mn_showchange", QStringLiteral("前回との増減を表示(&S)"));
  mn_showchange->setCheckable(true);
  mn_vanished = AddItem(mn_3, "mn_vanished", QStringLiteral("前回から消えたフォルダ(&V)..."));
  mn_clearhistory = AddItem(mn_3, "mn_clearhistory", QStringLiteral("履歴を消去(&C)..."));

  mn_4 = AddMenu(bar, "mn_4", QStringLiteral("ヘルプ(&H)"));
  mn_help = AddItem(mn_4, "mn_help", QStringLiteral("ヘルプ(&H)"));
  mn_version = AddItem(mn_4, "mn_version", QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)..."));

  mn_pop = AddMenu(bar, "mn_pop", QStringLiteral("ポップアップメニュー"));
  mn_pop->menuAction()->setVisible(false);
  mn_pop_open = AddItem(mn_pop, "mn_pop_open", QStringLiteral("フォルダを開く"));
  mn_pop_copypath = AddItem(mn_pop, "mn_pop_copypath", QStringLiteral("パスをコピー"));
  mn_pop_attribute = AddItem(mn_pop, "mn_pop_attribute", QStringLiteral("フォルダ属性の変更"));
  mn3 = AddSeparator(mn_pop, "mn3");
  mn_pop_remove = AddItem(mn_pop, "mn_pop_remove", QStringLiteral("リストから削除"));
  mn_pop_clear = AddItem(mn_pop, "mn_pop_clear", QStringLiteral("リストをクリア"));
  mn4 = AddSeparator(mn_pop, "mn4");
  mn_pop_delete = AddItem(mn_pop, "mn_pop_delete", QStringLiteral("フォルダを削除"));
  mn_pop_trash = AddItem(mn_pop, "mn_pop_trash", QStringLiteral("ごみ箱へ移動"));
  mn5 = AddSeparator(mn_pop, "mn5");
  mn_pop_allselect = AddItem(mn_pop, "mn_pop_allselect", QStringLiteral("全て選択"));
}

// The items of 編集 are enabled when the list has entries and disabled when it is empty;
// read once, as the menu opens.
void frmMain::EnableEditMenu() {
  const bool entries = ListItems().Count() != 0;
  mn_remove->setEnabled(entries);
  mn_allselect->setEnabled(entries);
  mn_clear->setEnabled(entries);
  mn_delete->setEnabled(entries);
  mn_trash->setEnabled(entries);
}

void frmMain::EnableToolsMenu() {
  mn_attribute->setEnabled(ListItems().Count() != 0);
  mn_option->setEnabled(true);
}

// The pop-up acts on the current selection; the entry under the pointer is not looked at.
void frmMain::OnListMouseReleased(Qt::MouseButton button, const QPoint& globalPos) {
  if (button != Qt::RightButton || ListItems().Count() == 0) return;
  mn_pop->popup(globalPos);
}

bool frmMain::RefusedWhileAdding() const {
  if (!adding_) return false;
  QApplication::beep();
  return true;
}

void frmMain::DeleteSelectedFolders() {
  if (RefusedWhileAdding()) return;
  flv->DeleteFolder();
}

void frmMain::MoveSelectedFoldersToTrash() {
  if (RefusedWhileAdding()) return;
  flv->TrashFolder();
}

// The text is for a terminal: a path with a line feed, an escape or a bidirectional control
// pasted there raw would run its second line or show another name, so such a path is quoted
// as a shell reads it back exactly (platform::ShellQuotedPath); the rest are as they are. File
// managers take the same selection as a list of file URLs.
void frmMain::CopySelectedPaths() {
  QStringList paths;
  QByteArray uris;
  const engine::ListView& list = ListItems();
  for (int p = 1; p <= list.Count(); ++p) {
    const engine::ListItem& item = list.Item(p);
    if (!item.selected) continue;
    paths << ui::ToQt(platform::ShellQuotedPath(item.key));
    uris += FileUrl(item.key) + "\r\n";
  }
  if (paths.isEmpty()) return;
  auto* data = new QMimeData;
  data->setText(paths.join(QLatin1Char('\n')));
  data->setData(QStringLiteral("text/uri-list"), uris);
  QApplication::clipboard()->setMimeData(data);
}

// Delete moves the selection to the trash, Shift+Delete deletes it for good through the
// deletion's own confirmation, Ctrl+C copies the paths. The list view would otherwise take
// Ctrl+C itself and copy one cell of the current row.
bool frmMain::HandleListKey(const QKeyEvent& key) {
  if (key.matches(QKeySequence::Copy)) {
    CopySelectedPaths();
    return true;
  }
  if (key.key() != Qt::Key_Delete) return false;
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  if (modifiers == Qt::NoModifier) {
    MoveSelectedFoldersToTrash();
    return true;
  }
  if (modifiers == Qt::ShiftModifier) {
    DeleteSelectedFolders();
    return true;
  }
  return false;
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ListView1) {
    // Claim the keys before any shortcut of the window or the view sees them.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      const bool ours = key->matches(QKeySequence::Copy) || key->key() == Qt::Key_Delete;
      if (ours && event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
      }
      if (ours && HandleListKey(*key)) return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void frmMain::ChangeSelectedAttributes() {
  if (RefusedWhileAdding()) return;
  flv->AttributeChange();
}

// Qt's own dialog, as the folder picker is: the same everywhere, and driven by the tests. The
// chosen filter gives a name typed without an extension its extension, and the extension
// chooses the form (engine/ListExport.h).
void frmMain::SaveListThroughPicker() {
  const QString csv = QStringLiteral("CSV (*.csv)");
  const QString tabs = QStringLiteral("タブ区切りテキスト (*.tsv *.txt)");
  QFileDialog dialog(this, QStringLiteral("一覧を保存"));
  dialog.setObjectName(QStringLiteral("SaveList"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOptions(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilters({csv, tabs});
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, tabs](const QString& filter) {
    dialog.setDefaultSuffix(filter == tabs ? QStringLiteral("tsv") : QStringLiteral("csv"));
  });
  dialog.setDirectory(QDir::homePath());
  dialog.selectFile(QStringLiteral("一覧.csv"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  SaveListTo(ui::FromQt(QDir::toNativeSeparators(dialog.selectedFiles().first())));
}

bool frmMain::SaveListTo(const std::string& path) {
  try {
    engine::SaveListText(ListItems(), path);
    return true;
  } catch (const platform::FsError& error) {
    QMessageBox box(
        QMessageBox::Warning, QStringLiteral("Quillmo"),
        ui::ToQt(engine::messages::ListNotSaved(platform::IsolatedText(path), error.Reason())),
        QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("ListNotSaved"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return false;
  }
}

void frmMain::ShowOptions() { OptionsForm->exec(); }

QString frmMain::ReadmePath(const QString& programDir) {
  return QDir(programDir).filePath(QStringLiteral("readme.txt"));
}

// Beside the program (a build folder, a program unpacked anywhere), else where an installed
// program's data lives: bin/quillmo finds share/quillmo/readme.txt.
QString frmMain::HelpFilePath(const QString& programDir) {
  const QString beside = ReadmePath(programDir);
  if (QFileInfo(beside).isFile()) return beside;
  const QString shared =
      QDir::cleanPath(QDir(programDir).filePath(QStringLiteral("../share/quillmo/readme.txt")));
  return QFileInfo(shared).isFile() ? shared : beside;
}

// The desktop's opener (xdg-open on Linux, the shell on Windows) decides what shows the file; when
// the file or the opener is missing, or the opener finds nothing to show it with, the user is told
// which and why.
void frmMain::ShowHelp() {
  const QString path = HelpFilePath(QCoreApplication::applicationDirPath());
  QString why;
  if (!QFileInfo(path).isFile()) {
    why = QStringLiteral("ファイルがありません。");
  } else if (const QString missing = settings::FolderOpener::FileOpenerMissing();
             !missing.isEmpty()) {
    why = missing;
  } else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
    why = QStringLiteral("テキストを表示するプログラムが見つかりません。");
  } else {
    return;
  }
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Quillmo"),
                  QStringLiteral("ヘルプファイル「") + ui::ToQtIsolated(ui::FromQt(path)) +
                      QStringLiteral("」を開けません。") + why,
                  QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void frmMain::ShowSizeMap() {
  if (sizeMap_ == nullptr) sizeMap_ = new SizeMapWindow(*this);
  sizeMap_->ShowAndRaise();
}

void frmMain::ShowVersion() {
  if (about_ == nullptr) about_ = new frmAbout(this);
  about_->exec();
}

}  // namespace ui
