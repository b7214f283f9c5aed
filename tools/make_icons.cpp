// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program's icon as the files a desktop looks for, from the same drawing the
// program shows in its windows (ui/ProgramIcon.cpp):
//   OUT/hicolor/scalable/apps/ID.svg and OUT/hicolor/NxN/apps/ID.png for the usual sizes,
//   and OUT/ID.ico, the icon the Windows program embeds (packaging/windows/Quillmo.rc.in).
// Run by the build; the installed icons are made here, never drawn by hand.
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QString>
#include <QSvgGenerator>
#include <cstdio>
#include <cstdlib>
#include <vector>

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

void AppendLittleEndian(QByteArray& bytes, quint32 value, int width) {
  for (int i = 0; i < width; ++i) bytes.append(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A Windows icon file: a directory of images, each a PNG (which Windows reads in icon files
// since Vista), from the same drawing at each size Explorer and the task bar ask for.
bool WriteIco(const QString& path) {
  const std::vector<int> sides{16, 20, 24, 32, 40, 48, 64, 256};
  std::vector<QByteArray> images;
  for (int side : sides) {
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !ui::ProgramIconPixmap(side).save(&buffer, "PNG")) {
      return false;
    }
    images.push_back(png);
  }
  QByteArray ico;
  AppendLittleEndian(ico, 0, 2);  // reserved
  AppendLittleEndian(ico, 1, 2);  // an icon, not a cursor
  AppendLittleEndian(ico, static_cast<quint32>(sides.size()), 2);
  quint32 offset = 6 + 16 * static_cast<quint32>(sides.size());
  for (std::size_t i = 0; i < sides.size(); ++i) {
    const quint32 side = sides[i] >= 256 ? 0 : static_cast<quint32>(sides[i]);  // 0 is 256
    AppendLittleEndian(ico, side, 1);                                           // width
    AppendLittleEndian(ico, side, 1);                                           // height
    AppendLittleEndian(ico, 0, 1);                                              // no palette
    AppendLittleEndian(ico, 0, 1);                                              // reserved
    AppendLittleEndian(ico, 1, 2);                                              // planes
    AppendLittleEndian(ico, 32, 2);                                             // bits per pixel
    AppendLittleEndian(ico, static_cast<quint32>(images[i].size()), 4);
    AppendLittleEndian(ico, offset, 4);
    offset += static_cast<quint32>(images[i].size());
  }
  for (const QByteArray& image : images) ico.append(image);
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(ico) == ico.size() && file.flush();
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
  const QString ico =
      QString::fromLocal8Bit(argv[1]) + QLatin1Char('/') + name + QStringLiteral(".ico");
  if (!WriteIco(ico)) {
    std::fprintf(stderr, "make_icons: could not write %s\n", qPrintable(ico));
    return 1;
  }
  return 0;
}
