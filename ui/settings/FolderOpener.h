// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens a folder in the desktop's file manager, and never in Quillmo. Each system has its own
// implementation, chosen by the build (ui/os/NAME/FolderOpener.cpp). On Windows it is the
// Explorer. On Linux Quillmo's own desktop
// entry declares inode/directory (for "Open with Quillmo"), so on some desktops it becomes the
// default folder handler and xdg-open would start a second Quillmo; the opener therefore asks,
// in this order:
//   1. a file manager on the session bus (org.freedesktop.FileManager1, ShowFolders);
//   2. the default inode/directory handler (xdg-mime), unless it is Quillmo;
//   3. the first installed file manager (a desktop entry of the FileManager category that
//      handles inode/directory), never Quillmo;
// and, when none of them opens the folder, gives a Japanese message naming it and saying why.
// QtMyMdl::OpenInExplorer calls it and shows the message.
#include <QString>

namespace settings {

class FolderOpener {
 public:
  enum class Way { kFileManager1, kDefaultHandler, kInstalledFileManager, kExplorer, kNone };
  struct Result {
    Way way = Way::kNone;
    QString entry;    // the desktop file id started (kDefaultHandler, kInstalledFileManager)
    QString message;  // kNone: what the user is told
  };

  // folder: a local path, which need not exist any more (the file manager says so).
  static Result Open(const QString& folder);

  // Why the system has nothing to show a file with at all (on Linux: xdg-utils missing), in
  // Japanese; empty when it has. The help command tells the user so rather than try.
  static QString FileOpenerMissing();

  // Whether the desktop entry would start Quillmo: its id is Quillmo's, or its program is a
  // quillmo or the program now running.
  static bool IsQuillmo(const QString& id, const QString& program);
};

}  // namespace settings
