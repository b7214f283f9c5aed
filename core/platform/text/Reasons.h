// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reasons the platform layer gives, in Japanese, each written once: what the operating
// system answered (SystemErrorReason on Linux, the Windows error texts) and the refusals of the
// platform's own services (file system, settings file, trash). Every service takes its text
// from here, so one fact reads the same wherever and on whichever system it is told. The
// engine reuses the ones it tells about itself (a drive is never deleted).
#include <string>

namespace platform::reasons {

// What the system answered.
inline constexpr const char* kAccessDenied = "アクセスが拒否されました。";
inline constexpr const char* kNotFound = "ファイルまたはフォルダが見つかりません。";
inline constexpr const char* kNotAFolderOnTheWay = "パスの途中にフォルダでないものがあります。";
inline constexpr const char* kIsAFolder = "ファイルではなくフォルダです。";
inline constexpr const char* kReadOnlyFileSystem = "読み取り専用のファイル システムです。";
inline constexpr const char* kDiskFull = "ディスクの空き領域が足りません。";
inline constexpr const char* kQuotaExceeded = "ディスクの使用量の上限を超えました。";
inline constexpr const char* kDiskIoError = "ディスクの読み書きでエラーが発生しました。";
inline constexpr const char* kPathTooLong = "パスが長すぎます。";
inline constexpr const char* kTooManyLinkLevels = "シンボリック リンクの階層が深すぎます。";
inline constexpr const char* kInUse = "ファイルが使用中です。";
inline constexpr const char* kTooManyOpenFiles = "開いているファイルが多すぎます。";
inline constexpr const char* kDriveNotReady =
    "ドライブの準備ができていません (メディアが入っていません)。";
inline constexpr const char* kWriteProtected = "ディスクが書き込み禁止になっています。";
inline constexpr const char* kFolderNotEmpty = "フォルダが空ではありません。";
inline constexpr const char* kAlreadyExists = "同じ名前のファイルまたはフォルダが既にあります。";
// An error of the system that has no sentence of its own; ErrorNumber follows it.
inline constexpr const char* kSystemRefused = "システムがこの操作を受け付けませんでした。";
// Follows the system's own text of an error that has no sentence above.
inline std::string ErrorNumber(long code) { return "(エラー番号 " + std::to_string(code) + ")"; }

// Folders and drives.
inline constexpr const char* kDeviceName =
    "名前がデバイス名 (CON、NUL、AUX、COM1 など) と同じため、Windows はこの名前を"
    "フォルダとして扱えません。";
inline constexpr const char* kNoFolderGiven = "フォルダが指定されていません。";
inline constexpr const char* kNotAFolder = "フォルダではありません。";
inline constexpr const char* kNotADrive =
    "ドライブ（マウントされたファイルシステムのルート）ではありません。";
inline constexpr const char* kNotAPlainPathPosix =
    "「/」で始まり「.」や「..」を含まないパスではないため、フォルダとして扱いません。";
inline constexpr const char* kNotAPlainPathWindows =
    "「C:\\」のようなドライブ名で始まり「.」や「.."
    "」を含まないパスではないため、フォルダとして扱いません。";

// Identity: what a list entry's path leads to now is not what was listed.
inline constexpr const char* kNotTheListedFolder =
    "一覧に加えたときのフォルダではなくなっています (フォルダまたはその上のフォルダが移動・"
    "置き換えされました)。何も変更していません。";
inline constexpr const char* kNoFileId =
    "このファイル システムはフォルダを識別する番号 (ファイル ID) を返さないため、別のフォルダと"
    "取り違えないよう、このフォルダには何もしません。";
inline constexpr const char* kLinkHasNoAttributes =
    "フォルダへのリンクとして一覧に加えた項目のため、属性は変更しません。リンク先のフォルダも"
    "変更していません。";

// Deletion.
inline constexpr const char* kDriveNotDeleted =
    "ドライブ（マウントされたファイルシステムのルート）は削除しません。";
inline constexpr const char* kMountedInside =
    "別のファイルシステムがマウントされているため、このフォルダは削除しませんでした。";
inline constexpr const char* kNotAPlainPathToDelete =
    "このパスのフォルダは削除できません。「/"
    "」で始まり「.」や「..」を含まないパスだけを削除します。";
inline constexpr const char* kNoFolderNameAtEnd =
    "このパスのフォルダは削除できません。フォルダの名前で終わるパスを指定してください。";
inline constexpr const char* kStickyParent =
    "親フォルダに削除制限 (スティッキービット) があり、このフォルダも親フォルダも別のユーザーの"
    "ものなので削除できません。中身も削除していません。";
inline constexpr const char* kMovedWhileDeleting =
    "削除中にフォルダが移動されたため、ここで削除を中止しました。";
inline constexpr const char* kLinkLeadsElsewhere =
    "リンク先のファイルやフォルダまで削除されるおそれがあるため、このリンクは削除しませんでした。";
inline constexpr const char* kStillThereAfterRemoval =
    "システムは削除したと答えましたが、フォルダまたはファイルはまだ残っています "
    "(ほかのプログラムが開いたままにしている可能性があります)。";

// The trash.
inline constexpr const char* kDriveNotTrashed =
    "ドライブ（マウントされたファイルシステムのルート）はごみ箱へ移動しません。";
inline constexpr const char* kNotTrashed = "ごみ箱へ移動できませんでした。";
inline constexpr const char* kNoTrashOnVolume =
    "このフォルダのあるファイル システムにはごみ箱を使えません。フォルダはそのまま残っています。";
inline constexpr const char* kNotAPlainPathToTrashPosix =
    "絶対パスではないか、\".\" や \"..\" を含むパスです。";
inline constexpr const char* kNotAFullPathToTrashWindows =
    "フルパスではないため、ごみ箱へ移動しません。";
inline constexpr const char* kTrashRefusedLeftInPlace =
    "ごみ箱へ移動できないため、フォルダはそのまま残しました。";
inline constexpr const char* kTrashItselfNotTrashed =
    "ごみ箱そのもの (ごみ箱のフォルダとその中身) はごみ箱へ移動しません。";
inline constexpr const char* kTrashLiesInside =
    "このフォルダの中にごみ箱があるため、ごみ箱へ移動できません。フォルダはそのまま残っています。";
inline constexpr const char* kTrashOnOtherFileSystem =
    "ごみ箱がホーム フォルダとは別のファイル システムにあるため、このフォルダをごみ箱へ移動できま"
    "せん (コピーして削除することはしません)。フォルダはそのまま残っています。";
inline constexpr const char* kNoHomeFolder =
    "ホーム フォルダがわからないため (環境変数 HOME が絶対パスではありません)、ごみ箱を使えませ"
    "ん。フォルダはそのまま残っています。";
inline constexpr const char* kTrashRecordNameTooLong =
    "名前が長すぎるため、ごみ箱の記録ファイル (名前の後に「.trashinfo」が付きます) を作れません。"
    "フォルダはそのまま残っています。";
inline constexpr const char* kTrashDiskFull =
    "ディスクの空き領域が足りないため、ごみ箱に記録を書けませんでした。フォルダはそのまま残ってい"
    "ます。";
inline constexpr const char* kTrashNoFreeName =
    "ごみ箱に同じ名前のものが多すぎて、空いている名前が見つかりません。フォルダはそのまま残ってい"
    "ます。";
// `folder`: the trash's own folder that refused (the trash, its files or info folder).
inline std::string TrashFolderNotWritable(const std::string& folder) {
  return "ごみ箱のフォルダ「" + folder +
         "」に書き込めないため、ごみ箱へ移動できません。フォルダはそのまま残っています。";
}
inline std::string TrashFolderNotUsable(const std::string& folder) {
  return "ごみ箱のフォルダ「" + folder +
         "」がフォルダでないか、リンクか、自分のものでないため使えません。フォルダはそのまま残っ"
         "ています。";
}
inline constexpr const char* kNameShellWouldRewriteTrailing =
    "名前が「.」または空白で終わるため、Windows のごみ箱では別のフォルダと取り違えられます。"
    "ごみ箱へは移動せず、フォルダはそのまま残しました (Shift+Delete で完全に削除できます)。";
inline constexpr const char* kNameShellWouldRewriteDevice =
    "名前がデバイス名 (CON、NUL、AUX、COM1 など) と同じため、Windows のごみ箱では扱えません。"
    "ごみ箱へは移動せず、フォルダはそのまま残しました (Shift+Delete で完全に削除できます)。";
inline constexpr const char* kPathTooLongForRecycleBin =
    "パスが長すぎるため、Windows のごみ箱へは移動できません。フォルダはそのまま残しました "
    "(Shift+Delete で完全に削除できます)。";
inline constexpr const char* kRecycleBinWouldDeleteForGood =
    "このフォルダはごみ箱に入らないため (ネットワーク ドライブやリムーバブル ドライブ上にある、"
    "またはごみ箱の容量より大きい)、移動しませんでした。フォルダはそのまま残しました "
    "(Shift+Delete で完全に削除できます)。";
inline constexpr const char* kRecycleBinStillThere =
    "ごみ箱へ移動したとシステムは答えましたが、フォルダはまだ元の場所にあります。";
inline constexpr const char* kRecycleBinSourceTooLong =
    "パスが長すぎるため、ごみ箱へ移動できませんでした。";
inline constexpr const char* kRecycleBinRootOrDevice =
    "ドライブのルートやデバイスは、ごみ箱へ移動できません。";
inline constexpr const char* kRecycleBinSameName =
    "移動元と移動先が同じ名前のため、ごみ箱へ移動できませんでした。";
inline constexpr const char* kRecycleBinInvalidPath =
    "ごみ箱へ移動するパスが正しくないか、見つかりません。";
inline constexpr const char* kRecycleBinAccessDenied =
    "アクセスが拒否されたため、ごみ箱へ移動できませんでした。";
inline constexpr const char* kRecycleBinCancelled =
    "ごみ箱への移動が取り消されました。フォルダはそのまま残しました。";
inline constexpr const char* kRecycleBinFailed = "シェルがごみ箱への移動を受け付けませんでした。";

// Attributes.
inline constexpr const char* kDotNameStaysHidden =
    "名前が「.」で始まるため、このフォルダは隠しフォルダのままです。隠し属性は外せません。";
inline constexpr const char* kForeignAttributeRecord =
    "このフォルダの属性は別の形式 (user.DOSATTRIB) で記録されているため、"
    "記録を壊さないよう隠し属性とシステム属性は変更しません。";
inline constexpr const char* kNoExtendedAttributes =
    "このファイルシステムは拡張属性に対応していないため、隠し属性とシステム属性を変更できません。";
inline constexpr const char* kReadOnlyAttribute = "読み取り専用";
inline constexpr const char* kHiddenAttribute = "隠し";
inline constexpr const char* kSystemAttribute = "システム";
// `which`: the attributes the system left as they were, their names joined by "・".
inline std::string AttributesRefused(const std::string& which) {
  return "システムが" + which + "属性の変更を受け付けませんでした。";
}
// A change of which only part was taken: `applied` the attributes now as asked, `refused`
// those left as they were, each joined by "・".
inline std::string AttributesPartlyApplied(const std::string& applied, const std::string& refused) {
  return applied + "属性は変更しましたが、システムが" + refused +
         "属性の変更を受け付けませんでした。";
}

// The settings file.
inline constexpr const char* kNotARegularFile = "通常のファイルではありません。";
inline constexpr const char* kTooLargeForSettings = "設定ファイルとしては大きすぎます。";
// A replacement that failed after the old file had been moved away, and could not be undone:
// where the old content and the new one are now.
inline std::string SettingsKeptAside(const std::string& oldCopy, const std::string& newCopy) {
  return "元の設定ファイルは「" + oldCopy + "」に、新しい内容は「" + newCopy + "」に残っています。";
}

}  // namespace platform::reasons
