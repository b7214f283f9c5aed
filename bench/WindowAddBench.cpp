// SPDX-License-Identifier: GPL-3.0-or-later
// quillmo_bench_window: the real main window adding a whole subtree by a drop, as a user
// does it, on the display the environment names (bench/run.sh starts an Xvfb for it).
//
//   quillmo_bench_window [--size WxH] [--threads N] DIR
//
// Makes the main window (its settings in a temporary folder), gives it the size W x H
// (default 509x470, the window as designed), shows it and waits until it is on the screen.
// Then drops DIR on the list in the mode "すべてのサブフォルダ" and times from the drop to the
// end of the add and a repaint of the whole window synchronised with the display server.
// Prints one line:
//   window WxH add_ms T folders N first_ms A walk_end_ms B
// T the time in milliseconds, N the entries listed; A when the first entry was listed (the
// sizes summed), B when the add had ended (before the last repaint).
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/FolderView.h"
#include "engine/list/ListView.h"
#include "platform/SubtreeSizer.h"
#include "ui/Fonts.h"
#include "ui/main/frmMain.h"
#include "ui/widgets/ListViewWidget.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: quillmo_bench_window [--size WxH] [--threads N] DIR\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ui::InstallFontSubstitutes();
  int width = 509;
  int height = 470;
  QString dir;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--size" && i + 1 < args.size()) {
      const QStringList parts = args[++i].split('x');
      if (parts.size() != 2) return Usage();
      width = parts[0].toInt();
      height = parts[1].toInt();
    } else if (args[i] == "--threads" && i + 1 < args.size()) {
      platform::SetSizeWorkerCount(args[++i].toInt());
    } else if (dir.isEmpty() && !args[i].startsWith('-')) {
      dir = args[i];
    } else {
      return Usage();
    }
  }
  if (dir.isEmpty() || width <= 0 || height <= 0) return Usage();

  QTemporaryDir config;
  ui::frmMain window(config.filePath("quillmo.ini"));
  window.resize(width, height);
  window.show();
  window.activateWindow();
  if (!QTest::qWaitForWindowExposed(&window)) {
    std::fprintf(stderr, "quillmo_bench_window: the window did not appear\n");
    return 1;
  }
  QTest::qWait(200);  // the first layout passes and paints

  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(dir)});
  QWidget* viewport = window.ListView1->viewport();
  const QPoint point = viewport->mapTo(&window, viewport->rect().center());
  QElapsedTimer timer;
  double firstAdded = 0;
  auto windowsHandler = window.flv->Adding;
  window.flv->Adding = [&](const std::string& path) {
    if (firstAdded == 0) firstAdded = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    windowsHandler(path);
  };
  timer.start();
  QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window.windowHandle(), &enter);
  QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window.windowHandle(), &drop);
  // The add runs once the drop has been delivered, from the event loop.
  bool started = false;
  while (!started || window.IsAdding()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    started = started || window.IsAdding() || window.ListItems().Count() > 0;
  }
  const double walked = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  QCoreApplication::processEvents();
  window.repaint();
  QGuiApplication::sync();
  const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  std::printf("window %dx%d add_ms %.1f folders %d first_ms %.1f walk_end_ms %.1f\n",
              window.width(), window.height(), ms, window.ListItems().Count(), firstAdded, walked);
  std::fflush(stdout);
  std::_Exit(0);
}
