// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Fonts.h"

#include <QFont>
#include <QFontInfo>
#include <QString>
#include <QStringList>

namespace ui {

namespace {

// IPAPGothic stands in for both proportional design faces, but it is wider than they are where
// the forms are tightest: its digits take two thirds of an em where theirs take a half, so a
// 5-digit folder count overran status panel 1 and a 10-digit size its column. Drawn at 90% of
// its width it fits what the design fits there, keeps its height, and still gives a kanji
// nearly the whole em. Applied only where the stand-in is what will draw: with the design's own
// face installed the font is left as designed.
constexpr const char* kProportionalStandIn = "IPAPGothic";
constexpr int kProportionalStandInStretch = 90;

}  // namespace

void InstallFontSubstitutes() {
  QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
  QFont::insertSubstitution(QStringLiteral("MS UI Gothic"), QStringLiteral("IPAPGothic"));
  QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
  InstallFallbackFaces();
}

// What IPA Gothic lacks (Hangul, emoji in a folder name) comes from these when they are
// installed (the package recommends them), in this order, before whatever else the system
// offers: the CJK face matches IPA Gothic's look better than a Korean-only one would.
void InstallFallbackFaces() {
  const QStringList fallbacks{QStringLiteral("Noto Sans CJK JP"),
                              QStringLiteral("Noto Color Emoji")};
  for (const QString& face : {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS UI Gothic"),
                              QStringLiteral("ＭＳ ゴシック")}) {
    QFont::insertSubstitutions(face, fallbacks);
  }
}

QFont DesignFont(const QString& family, double points) {
  QFont font(family);
  font.setPointSizeF(points);
  if (QFontInfo(font).family() == QLatin1String(kProportionalStandIn)) {
    font.setStretch(kProportionalStandInStretch);
  }
  return font;
}

}  // namespace ui
