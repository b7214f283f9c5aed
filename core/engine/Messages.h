// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's own texts for the user, in Japanese, each written once: the notices of a
// deletion or a move to the trash, the first lines of the failure report, and the messages
// that end an add. Reasons the platform gives (the system's answers, a drive never deleted)
// come from platform/text/Reasons.h and are told as they are.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine::messages {

// Notices: what was done in place of what the user asked.
inline constexpr const char* kLinkRemoved =
    "フォルダへのリンクだったため、リンクだけを削除しました。リンク先のフォルダは削除せずに残ってい"
    "ます。";
inline constexpr const char* kLinkTrashed =
    "フォルダへのリンクだったため、リンクだけをごみ箱へ移動しました。リンク先のフォルダは移動せずに"
    "残っています。";

// The failure report: its first lines and its closing count.
inline constexpr const char* kNotDeleted = "次のフォルダは削除できませんでした。";
inline constexpr const char* kAttributesNotChanged = "次のフォルダの属性を変更できませんでした。";
inline constexpr const char* kNotTrashed = "次のフォルダはごみ箱へ移動できませんでした。";
inline constexpr const char* kWereLinks = "次の項目はフォルダへのリンクでした。";
inline std::string MoreNotShown(std::size_t count) {
  return "ほかに " + std::to_string(count) + " 件あります。";
}

// Adding.
inline constexpr const char* kGoneBeforeListed =
    "フォルダが見つかりません。一覧に加える前に削除または移動されました。";
inline std::string AddStoppedUnreadable(const std::string& folder, const std::string& reason) {
  return "フォルダ「" + folder +
         "」を読み取れないため、フォルダの追加を中止しました。理由: " + reason;
}
inline std::string AddStoppedBadSetting(const std::string& key, const std::string& reason) {
  return "設定「" + key + "」が使えないため、フォルダの追加を中止しました。理由: " + reason;
}
// After AddStoppedUnreadable while the add does not go on past such folders.
inline constexpr const char* kGoOnUnreadableHint =
    "（オプションの「読めないフォルダは飛ばして続ける」をオンにすると、読めないフォルダを飛ばして"
    "追加を続けます）";
// The report at the end of an add that went on past folders it could not read: its first
// line, each folder as a line of its own, the count of those not shown.
inline constexpr const char* kSkippedFolders =
    "次のフォルダ（またはその中の一部）は読み取れなかったため、飛ばして追加を続けました。";
inline std::string SkippedFolderLine(const std::string& folder, const std::string& reason) {
  return folder + "  （" + reason + "）";
}
inline std::string SkippedMore(std::size_t count) {
  return "ほか " + std::to_string(count) + " 件";
}
// The tool tip of a size that is a lower bound: why, then what could not be read.
inline constexpr const char* kAtLeastOwnEntries =
    "このフォルダの中に読み取れない項目があるため、実際のサイズはこれ以上の可能性があります"
    "（読み取れた分の合計です）。";
inline constexpr const char* kAtLeastBelow =
    "読めないフォルダがあるため、実際のサイズはこれ以上の可能性があります"
    "（読み取れた分の合計です）。";
inline constexpr const char* kAtLeastWhat = "読み取れなかったもの:";
// A folder that is no longer the one whose size was summed (moved away and another put at its
// path) when it is about to be listed.
inline constexpr const char* kReplacedBeforeListed =
    "フォルダのサイズを数えた後、一覧に加える前に、別のフォルダに置き換えられました。";

// Writing the list out (一覧を保存, quillmo --list).
inline std::string ListNotSaved(const std::string& file, const std::string& reason) {
  return "一覧をファイル「" + file + "」に保存できませんでした。理由: " + reason;
}
inline std::string NotAFolderToList(const std::string& path, const std::string& reason) {
  return "「" + path + "」は一覧にできません。理由: " + reason;
}
inline constexpr const char* kPathNotFound = "見つかりません。";
inline std::string SettingsNotUsable(const std::string& file, const std::string& reason) {
  return "設定ファイル「" + file + "」が使えないため、一覧を作りませんでした。理由: " + reason +
         "（フィルタなしで一覧にするには --no-filters を付けます）";
}

// Why a setting cannot be used (the reason AddStoppedBadSetting carries).
inline std::string SettingMissing(const std::string& key) {
  return "設定に「" + key + "」の項目がありません。";
}
inline std::string UnitNotANumber(const std::string& text) {
  return "単位の値「" + text + "」は数値ではありません。";
}
inline std::string UnitOutOfRange(std::int64_t number) {
  return "単位の値 " + std::to_string(number) + " は範囲外です（-32768～32767）。";
}
inline std::string SizeNotANumber(const std::string& text) {
  return "サイズ「" + text + "」は数値ではありません。";
}
inline std::string SizeTooLarge(const std::string& text) {
  return "サイズ「" + text + "」は大きすぎて扱えません。";
}

// The history of adds (ツール → 前回との増減を表示, 履歴を消去).
inline std::string HistoryMovedAside(const std::string& file, const std::string& movedTo,
                                     const std::string& reason) {
  return "履歴ファイル「" + file + "」を使えないため、「" + movedTo +
         "」に移して、新しい履歴を始めました。理由: " + reason;
}
inline std::string HistoryUnavailable(const std::string& file, const std::string& reason) {
  return "履歴ファイル「" + file + "」を使えないため、追加の履歴を記録できません。理由: " + reason;
}
inline constexpr const char* kHistoryNotADatabase = "履歴のデータベースではありません。";
inline constexpr const char* kHistoryMalformed = "ファイルが壊れています。";
inline constexpr const char* kHistoryLocked =
    "ほかのプログラムがファイルをロックしたまま、待っても解放されません。";
inline std::string HistoryDatabaseError(int code) {
  return "データベースのエラーが発生しました（コード " + std::to_string(code) + "）。";
}
inline constexpr const char* kNoEarlierAdd = "比べる前回の追加がありません。";
inline constexpr const char* kNothingVanished = "前回の追加から消えたフォルダはありません。";

}  // namespace engine::messages
