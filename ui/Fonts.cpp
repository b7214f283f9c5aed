#include "ui/Fonts.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace ui {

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
  const QStringList fallbacks{QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Color Emoji")};
  for (const QString& face : {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS UI Gothic"),
                              QStringLiteral("ＭＳ ゴシック")}) {
    QFont::insertSubstitutions(face, fallbacks);
  }
}

QFont DesignFont(const QString& family, double points) {
  QFont font(family);
  font.setPointSizeF(points);
  return font;
}

}  // namespace ui
