// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the program's start-up object and its only main window. Creating it starts
// the program: it makes the one folder list engine `flv` and binds it to the list `ListView1`,
// creates the options dialog `OptionsForm` (hidden), has the settings store register that
// dialog's controls and load the settings file, and sets the tool tips. From then on every
// user action starts as an event of this window. Closing it ends the program at once.
//
// The form is split by concern:
//   frmMain.cpp         start-up, the engine's events, end of the program
//   frmMainSetup.cpp    the controls, their designed places, tool tips, the layout on resizing
//   frmMainAdding.cpp   adding through the folder picker, by dropping and from the command
//                       line, stopping
//   frmMainSorting.cpp  sorting by a column click, opening the selected folder
//   frmMainCommands.cpp the action buttons Command3..Command6 and the menus
//   frmMainHistory.cpp  the history of adds: the change column, the time left, its menu items
//
// The controls are public under their designed names, for the commands, the dialogs and the
// tests. Everything runs on the user-interface thread; the window yields to pending events
// only at the start of each layout pass, once after an add through the picker has swapped
// its buttons, and at every 15th folder counted while an add runs. While the file-system
// service sums an add's sizes it also lets the window repaint (its progress bar moves), but
// takes no input there: clicks wait for the walk's first yield.
#include <QElapsedTimer>
#include <QList>
#include <QMainWindow>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/AddHistory.h"

#include "ui/dialogs/DialogPrompts.h"

class QAction;
class QCloseEvent;
class QEvent;
class QKeyEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QMimeData;
class QPoint;
class QProgressBar;
class QRadioButton;
class QMoveEvent;
class QResizeEvent;
class QStatusBar;

namespace engine {
class FolderView;
class HistoryKeeper;
class ListView;
}  // namespace engine
namespace platform {
struct FsProgress;
class FileSystem;
class FolderTrash;
}  // namespace platform
namespace settings {
class QtMyMdl;
}

namespace ui {

class AddingRepaints;
class ListViewWidget;
class ClientArea;
class PictureButton;
class SizeMapWindow;
class frmAbout;
class frmOptions;

class frmMain : public QMainWindow {
  Q_OBJECT

 public:
  // settingsFile: the settings file to load (created with the defaults when missing); empty
  // for the store's own place beside the program. Tests pass a file in a temporary folder.
  explicit frmMain(const QString& settingsFile = QString(), QWidget* parent = nullptr);
  ~frmMain() override;

  // --- Controls, under their designed names ---
  PictureButton* Command1 = nullptr;  // add; the default button (Enter)
  PictureButton* Command2 = nullptr;  // stop adding; the cancel button (Esc); hidden when idle
  PictureButton* Command3 = nullptr;  // delete the selected folders from disk
  PictureButton* Command4 = nullptr;  // clear the list
  PictureButton* Command5 = nullptr;  // remove the selected entries from the list
  PictureButton* Command6 = nullptr;  // select all
  QGroupBox* Frame1 = nullptr;        // the add modes
  QRadioButton* Option1[3] = {};      // folder only, direct subfolders, whole subtree
  QGroupBox* Frame2 = nullptr;        // the band behind Command3..Command6
  ui::ListViewWidget* ListView1 = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QLabel* Panel1 = nullptr;  // status panel 1: the folder count
  QLabel* Panel2 = nullptr;  // status panel 2: the path being added
  // Hidden while idle; shown during an add that runs longer than ProgressDelayMs: a busy
  // indicator while the sizes are summed, then the share of the summed folders walked.
  QProgressBar* ProgressBar1 = nullptr;
  QFrame* Line1 = nullptr;  // separator along the top edge

  // --- Menus, under their designed names (frmMainCommands.cpp) ---
  QMenu* mn_1 = nullptr;  // ファイル(&F)
  QAction* mn_add = nullptr;
  QAction* mn_save = nullptr;  // 一覧を保存(&S)...: added before 終了, the designed items kept
  QAction* mn_end = nullptr;
  QMenu* mn_2 = nullptr;  // 編集(&E); its items are enabled only with entries in the list
  QAction* mn_remove = nullptr;
  QAction* mn_clear = nullptr;
  QAction* mn1 = nullptr;  // separator
  QAction* mn_delete = nullptr;
  QAction* mn_trash = nullptr;  // enabled and disabled with mn_delete
  QAction* mn2 = nullptr;       // separator
  QAction* mn_allselect = nullptr;
  QMenu* mn_3 = nullptr;            // ツール(&T)
  QAction* mn_attribute = nullptr;  // enabled only with entries in the list
  QAction* mn_option = nullptr;
  QAction* mn_sizemap = nullptr;     // サイズマップ(&M): the size map window
  QAction* mn6 = nullptr;            // separator before the history's items
  QAction* mn_showchange = nullptr;  // 前回との増減を表示: checked shows the change column
  QAction* mn_vanished = nullptr;    // 前回から消えたフォルダ...
  QAction* mn_clearhistory = nullptr;  // 履歴を消去...
  QMenu* mn_4 = nullptr;               // ヘルプ(&H)
  QAction* mn_help = nullptr;
  QAction* mn_version = nullptr;
  // The list's pop-up menu: in the menu bar but never shown there.
  QMenu* mn_pop = nullptr;
  QAction* mn_pop_open = nullptr;
  QAction* mn_pop_copypath = nullptr;
  QAction* mn_pop_attribute = nullptr;
  QAction* mn3 = nullptr;  // separator
  QAction* mn_pop_remove = nullptr;
  QAction* mn_pop_clear = nullptr;
  QAction* mn4 = nullptr;  // separator
  QAction* mn_pop_delete = nullptr;
  QAction* mn_pop_trash = nullptr;
  QAction* mn5 = nullptr;  // separator
  QAction* mn_pop_allselect = nullptr;

  // --- State ---
  std::unique_ptr<engine::FolderView> flv;       // the one engine, bound to ListView1
  double FolderCount = 0.0;                      // the count panel 1 shows
  int ProgressDelayMs = 500;                     // how long an add runs before ProgressBar1 shows
  static constexpr int kSizeColumnTwips = 1440;  // the size column's designed width
  static constexpr int kChangeColumn = 3;        // the change column (0-based, in the store)
  // The frame's place and size once the window was first shown and placed: what the user
  // changes from there is kept for the next run.
  std::optional<QRect> placedGeometry_;
  void RestoreWindowState();
  void KeepWindowState();
  frmOptions* OptionsForm = nullptr;  // the one options dialog, hidden until shown
  // The settings store over OptionsForm's controls: the settings map the adds read, the
  // folder picker, opening folders.
  std::unique_ptr<settings::QtMyMdl> myMdl;

  // The list's item store (what ListView1 shows and the engine works on).
  engine::ListView& ListItems() const;
  // The file-system service the engine works with.
  const platform::FileSystem& FileSystem() const { return *fileSystem_; }

  // --- Reactions (also for the menus) ---
  // The add through the folder picker (the add button and its menu item). Does nothing while
  // an add is running.
  void AddThroughPicker();
  // The stop button: asks the running walk to stop.
  void StopAdding();
  // A drop on the list: adds every dropped folder or mount point in the current mode, once
  // the drop has been delivered (the next time events are processed).
  void AddDropped(const QMimeData* data);
  // The folders named on the command line: added one after the other as a drop of them
  // would be (the chosen mode, the filters, the count). A relative path is taken from the
  // working folder. Paths that are no folder are not added; one message names them all.
  void AddGivenFolders(const QStringList& paths);
  bool IsAdding() const { return adding_; }
  // A click on a column header (1-based): sorts by it, flipping the direction every click.
  void SortByColumn(int column);
  // Opens the selected entry's folder in the file manager (double click, the pop-up item).
  void OpenSelectedFolder();
  // Ends the program at once, saving nothing (closing the window, the exit command).
  void EndProgram();
  // Deletes the selected folders from disk, asking first (the delete button and menu items).
  // Refused with a beep while an add runs: the walk would go on under deleted folders.
  void DeleteSelectedFolders();
  // Moves the selected folders to the desktop's trash, asking first (the menu items, the Delete
  // key on the list). Refused with a beep while an add runs, like deletion.
  void MoveSelectedFoldersToTrash();
  // Puts the selected entries' paths on the clipboard, one per line in the list's order (the
  // pop-up item, Ctrl+C on the list); a path with control or bidirectional characters, or
  // bytes that are not UTF-8, in a shell's $'...' quoting. The same selection goes with it as
  // text/uri-list. Nothing happens when no entry is selected.
  void CopySelectedPaths();
  // Opens the attribute dialog for the selected folders (the menu items). Refused with a beep
  // while an add runs, like deletion: commands that change the disk wait for the add's end.
  void ChangeSelectedAttributes();
  // Asks for a file (CSV, or tab-separated by the extension .tsv or .txt) and writes the list
  // there in its order (SaveListTo).
  void SaveListThroughPicker();
  // Writes the list to the file at path, replacing it whole; a failure is told in a message
  // naming the file and the reason, and leaves no file half-written. True when written.
  bool SaveListTo(const std::string& path);
  // Shows the options dialog modally; returns when it has closed.
  void ShowOptions();
  // Opens readme.txt with the program associated with it: the one beside the program, else
  // ../share/quillmo/readme.txt (the installed layout). Does nothing when neither is there.
  void ShowHelp();
  // The help file's path in programDir, joined without doubling a separator.
  static QString ReadmePath(const QString& programDir);
  // The help file ShowHelp opens for a program in programDir (the beside path when neither
  // file is there).
  static QString HelpFilePath(const QString& programDir);
  // Shows the about dialog modally (one instance, made on first use); returns when it closes.
  void ShowVersion();

  // --- The history of adds (frmMainHistory.cpp) ---
  // Shows or hides the change column and panel 2's 前回 (the menu item's toggle).
  void ShowChangeColumn(bool shown);
  bool ChangeColumnShown() const;
  // Lists the folders of the add compared with that are no longer on disk, with their size
  // then; a message when there is no such add or nothing vanished.
  void ShowVanishedFolders();
  // Empties the history after a confirmation.
  void ClearHistory();
  // The history's worker; tests wait on it.
  engine::HistoryKeeper& History() const { return *history_; }
  // The add the last finished add compared with (none before one, or without an earlier add).
  const std::optional<engine::KeptAdd>& ComparedWith() const { return comparedWith_; }
  // Returns once the change column of the last add is filled (or at once when it is).
  void WaitForChanges();
  // What the file-system service tells of an add's progress (its hook; public for the tests,
  // which tell it a sum's progress mid-add).
  void OnFsProgress(const platform::FsProgress& progress);
  frmAbout* AboutForm() const { return about_; }
  // Shows the size map window (made on first use and kept, not modal) and brings it forward.
  void ShowSizeMap();
  SizeMapWindow* SizeMap() const { return sizeMap_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  // The list's own keys: Delete, Shift+Delete and Ctrl+C (frmMainCommands.cpp).
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // frmMainSetup.cpp
  void SetupControls();
  void SetupStatusBar();
  void SetupKeys();
  void SetToolTips();
  void LayoutControls();
  // frmMainAdding.cpp
  void ShowAddingButtons(bool adding);
  void RunAdd(const std::string& path);
  void AddDroppedUrls(const QList<QUrl>& urls);
  void OnAdding(const std::string& path);
  void BeginAdding();
  void EndAdding();
  bool ProgressDue() const;
  void ShowWalkProgress();
  void FinishProgress();
  void OnApplyListView();
  void SetCountText(double count);
  // frmMainHistory.cpp
  void SetupHistory();
  void BeginHistory(const std::string& top, engine::AddMode mode);
  void OnAddFinished(const std::string& top, engine::AddMode mode,
                     std::vector<engine::HistoryEntry>&& listed);
  bool FillChangesWhenReady();
  void ShowComparedWith();
  bool ShowTimeLeft(std::size_t foldersRead);
  void TellHistoryFailure(const QString& message);
  // frmMainCommands.cpp: wires Command3..Command6, the menus and the pop-up menu.
  void ConnectCommands();
  void SetupMenus();
  void EnableEditMenu();
  void EnableToolsMenu();
  void OnListMouseReleased(Qt::MouseButton button, const QPoint& globalPos);
  bool RefusedWhileAdding() const;
  bool HandleListKey(const QKeyEvent& key);

  std::unique_ptr<platform::FileSystem> fileSystem_;
  // The desktop's trash the engine moves folders to.
  std::unique_ptr<platform::FolderTrash> trash_;
  // The list's items; ListView1 shows them, the engine works on them.
  std::unique_ptr<engine::ListView> listStore_;
  bool adding_ = false;
  QSize laidOutFrame_;  // the window manager's frame the last layout ran with
  bool ending_ = false;
  // While an add runs: its repaints, its clock, and what the progress bar shows.
  std::unique_ptr<AddingRepaints> repaints_;
  QElapsedTimer addClock_;
  std::size_t progressTotal_ = 0;   // folders of the last sum; 0 while summing
  std::size_t progressListed_ = 0;  // folders the walk listed since
  // Shows the engine's delete and attribute dialogs over this window.
  DialogPrompts prompts_{this};
  frmAbout* about_ = nullptr;  // the one about dialog, a child of this window once made
  // The history: its worker, what the running add compares with (asked for as it starts),
  // the folders its sums read, and the last finished add's change column still to fill.
  std::unique_ptr<engine::HistoryKeeper> history_;
  std::shared_future<engine::PriorAdds> prior_;
  std::uint64_t summedFolders_ = 0;
  struct PendingChanges {
    std::shared_future<engine::PriorAdds> prior;
    std::shared_ptr<const engine::AddRecord> add;
  };
  std::deque<PendingChanges> pendingChanges_;  // oldest first, each add's in turn
  std::optional<engine::KeptAdd> comparedWith_;
  bool compared_ = false;                   // an add has finished and was compared
  std::optional<bool> showChangesAtStart_;  // as quillmo.ini had it
  QStringList historyFailures_;             // told once the add running has ended
  SizeMapWindow* sizeMap_ = nullptr;        // the size map window, a child of this window once made
  ClientArea* clientArea_ = nullptr;        // holds ProgressBar1 over the status bar; a child
};

}  // namespace ui
