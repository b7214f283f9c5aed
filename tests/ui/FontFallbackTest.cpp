// SPDX-License-Identifier: GPL-3.0-or-later
// The design's faces draw with IPA Gothic; what IPA Gothic lacks (Hangul, emoji in a folder
// name) is drawn with another installed font that has it, never as empty boxes.
#include <gtest/gtest.h>

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <utility>

#include "ui/Fonts.h"

namespace {

struct Drawn {
  QStringList families;  // the fonts the text's glyphs come from, in order
  int missing = 0;       // glyphs drawn as the empty box (glyph 0)
};

Drawn Draw(const QString& family, const QString& text) {
  QTextLayout layout(text, ui::DesignFont(family, 9.75));
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  Drawn drawn;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    drawn.families << run.rawFont().familyName();
    for (quint32 glyph : run.glyphIndexes()) drawn.missing += glyph == 0 ? 1 : 0;
  }
  return drawn;
}

TEST(FontFallback, HangulAndEmojiComeFromFontsThatHaveThem) {
  struct Case {
    const char* family;
    const char* ipa;
  };
  for (const Case& face :
       {Case{"ＭＳ Ｐゴシック", "IPAPGothic"}, Case{"MS UI Gothic", "IPAPGothic"},
        Case{"ＭＳ ゴシック", "IPAGothic"}}) {
    const QString family = QString::fromUtf8(face.family);
    const Drawn japanese = Draw(family, QStringLiteral("フォルダ Folder"));
    EXPECT_EQ(japanese.families.join(QLatin1Char(',')).toLower().toStdString(),
              QString::fromLatin1(face.ipa).toLower().toStdString())
        << face.family;
    EXPECT_EQ(japanese.missing, 0) << face.family;

    // Both fonts are in the packages the set-up installs and the package recommends.
    for (const auto& [text, fallback] :
         {std::pair{QStringLiteral("한국어 폴더"), QStringLiteral("Noto Sans CJK JP")},
          std::pair{QString::fromUtf8("写真 \U0001F4C1 2024"),
                    QStringLiteral("Noto Color Emoji")}}) {
      const Drawn drawn = Draw(family, text);
      const std::string used = drawn.families.join(QLatin1Char(',')).toStdString();
      EXPECT_EQ(drawn.missing, 0) << face.family << " draws boxes for " << text.toStdString()
                                  << " in " << used;
      EXPECT_TRUE(drawn.families.contains(fallback))
          << face.family << ": " << text.toStdString() << " in " << used;
    }
  }
}

}  // namespace
