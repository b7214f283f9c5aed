// SPDX-License-Identifier: GPL-3.0-or-later
// Saves a picture of one X window (by its id, as xwininfo gives it), or of the whole screen
// without one: used by the run command on a machine without a display, where Quillmo runs
// on a virtual one and the user sees its window as a picture.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: quillmo_screenshot FILE.png [WINDOW-ID]\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  WId window = 0;
  if (argc == 3) {
    bool ok = false;
    window = QString::fromLatin1(argv[2]).toULongLong(&ok, 0);
    if (!ok) {
      std::fprintf(stderr, "not a window id: %s\n", argv[2]);
      return 2;
    }
  }
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr || !screen->grabWindow(window).save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "could not save the window to %s\n", argv[1]);
    return 1;
  }
  return 0;
}
