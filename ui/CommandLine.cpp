#include "ui/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

namespace ui {

QString ProgramVersion() {
  return QStringLiteral("%1.%2.%3")
      .arg(QUILLMO_VERSION_MAJOR)
      .arg(QUILLMO_VERSION_MINOR)
      .arg(QUILLMO_VERSION_PATCH);
}

CommandLine ParseCommandLine(const QCoreApplication& app) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("フォルダをサイズと一緒にリストに集めて整理します。"));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("使い方を表示して終了します。"));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("バージョンを表示して終了します。"));
  parser.addOption(help);
  parser.addOption(version);
  parser.addPositionalArgument(
      QStringLiteral("フォルダ"),
      QStringLiteral(
          "ウィンドウを開いたあと、リストにドロップしたときと同じように追加するフォルダ。"
          "いくつでも指定できます。"),
      QStringLiteral("[フォルダ...]"));
  parser.process(app.arguments());  // an unknown option: message, status 1
  if (parser.isSet(help)) parser.showHelp(0);
  if (parser.isSet(version)) parser.showVersion();
  return CommandLine{parser.positionalArguments()};
}

}  // namespace ui
