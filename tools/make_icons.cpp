// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program's icon as the files a desktop looks for, from the same drawing the
// program shows in its windows (ui/ProgramIcon.cpp):
//   OUT/hicolor/scalable/apps/ID.svg and OUT/hicolor/NxN/apps/ID.png for the usual sizes.
// Run by the build; the installed icons are made here, never drawn by hand.
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QString>
#include <QSvgGenerator>
#include <cstdio>
#include <cstdlib>

#include "ui/ProgramIcon.h"

namespace {

bool WriteSvg(const QString& path, int side) {
  QSvgGenerator svg;
  svg.setFileName(path);
  svg.setSize(QSize(side, side));
  svg.setViewBox(QRect(0, 0, side, side));
  svg.setTitle(QStringLiteral("Quillmo"));
  QPainter painter;
  if (!painter.begin(&svg)) return false;
  ui::DrawProgramIcon(painter, side);
  return painter.end();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_icons OUTDIR ICON-NAME\n");
    return 2;
  }
  // Drawing needs no screen: a build machine has none.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  const QString out = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor");
  const QString name = QString::fromLocal8Bit(argv[2]);

  const QString scalable = out + QStringLiteral("/scalable/apps");
  if (!QDir().mkpath(scalable) ||
      !WriteSvg(scalable + QLatin1Char('/') + name + QStringLiteral(".svg"), 256)) {
    std::fprintf(stderr, "make_icons: could not write the SVG icon under %s\n",
                 qPrintable(scalable));
    return 1;
  }
  for (int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString dir = out + QStringLiteral("/%1x%1/apps").arg(side);
    const QString file = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!QDir().mkpath(dir) || !ui::ProgramIconPixmap(side).save(file, "PNG")) {
      std::fprintf(stderr, "make_icons: could not write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
