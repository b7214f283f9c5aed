// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CommandLine.h"

#include <QSet>

namespace ui {

namespace {

// QApplication's own options that take a value in the next argument, and those that take
// none; both are passed on to it untouched.
const QSet<QString>& QtOptionsWithValue() {
  // Compared with whole arguments: "-style" followed by a value is known, "-style=value" is not.
  static const QSet<QString> options{
      QStringLiteral("-platform"),        QStringLiteral("-platformpluginpath"),
      QStringLiteral("-platformtheme"),   QStringLiteral("-plugin"),
      QStringLiteral("-qwindowgeometry"), QStringLiteral("-qwindowicon"),
      QStringLiteral("-qwindowtitle"),    QStringLiteral("-display"),
      QStringLiteral("-style"),           QStringLiteral("-stylesheet"),
      QStringLiteral("-session")};
  return options;
}

const QSet<QString>& QtOptionsAlone() {
  static const QSet<QString> options{QStringLiteral("-reverse"), QStringLiteral("-widgetcount")};
  return options;
}

}  // namespace

QString ProgramVersion() {
  return QStringLiteral("%1.%2.%3")
      .arg(QUILLMO_VERSION_MAJOR)
      .arg(QUILLMO_VERSION_MINOR)
      .arg(QUILLMO_VERSION_PATCH);
}

// Written out rather than laid out by QCommandLineParser, which counts characters, not
// terminal columns, and so runs Japanese lines far past the terminal's edge.
QString HelpText() {
  // Columns are aligned with spaces by hand, a Japanese character taking two terminal columns, so
  // a changed line needs its padding counted again.
  return QStringLiteral(
      "使い方: quillmo [オプション]... [フォルダ]...\n"
      "または: quillmo --list [--mode MODE] [--csv] [--no-filters] フォルダ...\n"
      "フォルダをサイズと一緒にリストに集めて整理します。\n"
      "\n"
      "オプション:\n"
      "  -h, --help     使い方を表示して終了します。\n"
      "  -v, --version  バージョンを表示して終了します。\n"
      "  --list         ウィンドウを開かずに、ウィンドウが一覧にするフォルダを\n"
      "                 標準出力に書きます (名前、サイズ(バイト)、場所をタブ区切りで)。\n"
      "  --mode MODE    --list で追加する範囲: folder (フォルダだけ)、sub (直下の\n"
      "                 サブフォルダまで)、all (すべてのサブフォルダ。既定)。\n"
      "  --csv          --list の出力を「一覧を保存」の CSV と同じ形式にします。\n"
      "  --no-filters   --list で設定ファイルのフィルタを使いません。\n"
      "\n"
      "引数:\n"
      "  フォルダ       ウィンドウを開いたあと、リストにドロップしたときと同じように\n"
      "                 追加するフォルダ。いくつでも指定できます。\n"
      "\n"
      "--list の終了ステータス: 0 成功、1 失敗 (標準エラー出力に理由)、2 使い方の誤り、\n"
      "3 読めないフォルダを飛ばして一覧にした (オプションの「読めないフォルダは飛ばして\n"
      "続ける」がオンのとき。飛ばしたフォルダと理由は標準エラー出力に)。\n");
}

// Reads the arguments in two passes, the first only looking for --list. exitStatus is set only for
// help, the version or an unknown option; otherwise it keeps its initial value.
CommandLine ParseCommandLine(const QStringList& arguments) {
  CommandLine result;
  // Starts at 1 to skip the program's name, and stops at "--", after which "--list" is a folder's
  // name.
  for (qsizetype i = 1; i < arguments.size() && arguments[i] != QStringLiteral("--"); ++i) {
    if (arguments[i] == QStringLiteral("--list")) {
      result.list = true;
      // The other arguments stay unread here: folders is empty, and --mode, --csv and --no-filters
      // are not checked.
      return result;
    }
  }
  bool optionsEnded = false;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    // A lone "-" is a name like any other; after "--" every argument is one.
    if (optionsEnded || !argument.startsWith(QLatin1Char('-')) || argument == QStringLiteral("-")) {
      // Kept in the order given, repeats included, without looking at the disk.
      result.folders.append(argument);
      continue;
    }
    if (argument == QStringLiteral("--")) {
      // The first "--" is dropped; a second one is added as a folder, because optionsEnded is
      // tested before it.
      optionsEnded = true;
    } else if (argument == QStringLiteral("-h") || argument == QStringLiteral("--help")) {
      // The first deciding argument wins: "--help --bogus" shows the help, "--bogus --help" ends
      // with status 1.
      result.exitStatus = 0;
      result.standardOutput = HelpText();
      return result;
    } else if (argument == QStringLiteral("-v") || argument == QStringLiteral("--version")) {
      result.exitStatus = 0;
      result.standardOutput = QStringLiteral("Quillmo ") + ProgramVersion() + QLatin1Char('\n');
      return result;
    } else if (QtOptionsWithValue().contains(argument) && i + 1 < arguments.size()) {
      // Steps over the value, which would otherwise be taken for a folder: "-style fusion /data"
      // yields only /data. As the last argument, with no value after it, such an option falls to
      // the next branch and is reported as unknown.
      ++i;
    } else if (!QtOptionsAlone().contains(argument)) {
      // --mode, --csv and --no-filters also end here when --list was not given.
      result.exitStatus = 1;
      result.standardError = QStringLiteral("quillmo: 不明なオプションです: ") + argument +
                             QStringLiteral("\n使い方は quillmo --help で表示します。\n");
      return result;
    }
  }
  return result;
}

}  // namespace ui
