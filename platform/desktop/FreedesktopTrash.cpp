// The trash on Linux desktops, laid out as freedesktop.org defines it for every desktop: a folder
// on the home folder's file system goes to the home trash ($XDG_DATA_HOME/Trash), one on another
// volume to that volume's own trash at the top of its mount (.Trash/$uid or .Trash-$uid), each
// with a .trashinfo that records where it came from, so the desktop's trash can restore it.
//
// The work is GIO's (g_file_trash), the implementation the desktop's own file manager and
// `gio trash` use. Qt's QFile::moveToTrash would do as much for most names, but it takes a
// QString, which cannot hold a file name whose bytes are not UTF-8; GIO works on the bytes the
// core passes. GIO never copies and deletes: where no trash can take the folder (a volume
// without one, or one that cannot be written), the folder stays and the error says so.
#include <gio/gio.h>

#include <cerrno>
#include <string>

#include "platform/FolderTrash.h"
#include "platform/PathForm.h"
#include "platform/text/Reasons.h"
#include "platform/text/SystemErrorText.h"

namespace platform {
namespace {

// The system error that GIO's code stands for, 0 where it has none.
int ErrnoOf(const GError* error) {
  if (error->domain != G_IO_ERROR) return 0;
  switch (error->code) {
    case G_IO_ERROR_NOT_FOUND:
      return ENOENT;
    case G_IO_ERROR_PERMISSION_DENIED:
      return EACCES;
    case G_IO_ERROR_FILENAME_TOO_LONG:
      return ENAMETOOLONG;
    case G_IO_ERROR_NO_SPACE:
      return ENOSPC;
    case G_IO_ERROR_READ_ONLY:
      return EROFS;
    case G_IO_ERROR_BUSY:
      return EBUSY;
    default:
      return 0;
  }
}

// GIO's error as the reason the user reads: the system's own reason where there is one.
std::string ReasonOf(const GError* error) {
  if (const int code = ErrnoOf(error)) return SystemErrorReason(code);
  const std::string detail = std::string(" (") + error->message + ")";
  if (error->domain == G_IO_ERROR && error->code == G_IO_ERROR_NOT_SUPPORTED) {
    return reasons::kNoTrashOnVolume + detail;
  }
  return reasons::kNotTrashed + detail;
}

class FreedesktopTrash : public FolderTrash {
 public:
  void MoveToTrash(const std::string& path, const FolderIdentity& /*listed*/) const override {
    if (!IsPlainAbsolutePath(path))
      throw FsError(path, EINVAL, reasons::kNotAPlainPathToTrashPosix);
    GFile* file = g_file_new_for_path(path.c_str());
    GError* error = nullptr;
    const bool moved = g_file_trash(file, nullptr, &error);
    g_object_unref(file);
    if (moved) return;
    if (error == nullptr) throw FsError(path, 0, reasons::kNotTrashed);
    FsError failure(path, ErrnoOf(error), ReasonOf(error));
    g_clear_error(&error);
    throw failure;
  }
};

}  // namespace

std::unique_ptr<FolderTrash> CreateFolderTrash() { return std::make_unique<FreedesktopTrash>(); }

}  // namespace platform
