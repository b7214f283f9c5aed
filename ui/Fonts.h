// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The forms were designed for the MS Gothic family; on Linux the metric-compatible IPA Gothic
// fonts stand in for them. Called once at start-up, after the QApplication exists.
#include <QFont>
#include <QString>

namespace ui {
void InstallFontSubstitutes();

// Called by InstallFontSubstitutes: the faces that draw what IPA Gothic lacks.
void InstallFallbackFaces();

// A font of the design: its family name as the forms give it, and its size in points; drawn
// narrower where the proportional stand-in draws it (see Fonts.cpp).
QFont DesignFont(const QString& family, double points);
}  // namespace ui
