// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one place where the core's UTF-8 std::string meets QString. Shared by the whole Qt
// edge: the list view, the option-control adapters and shell services, the forms.
//
// ToQt keeps the text as it is (for values read back, keys, settings); a name or path the user
// reads goes through ToQtShown (alone in its place: a list cell, a status panel) or
// ToQtIsolated (inside a sentence), which write out the characters that would hide or reorder
// text (platform/text/ShownText.h).
#include <QString>
#include <string>

#include "platform/text/ShownText.h"

namespace ui {
inline QString ToQt(const std::string& text) { return QString::fromStdString(text); }
inline std::string FromQt(const QString& text) { return text.toStdString(); }
inline QString ToQtShown(const std::string& text) {
  return platform::HasHiddenCharacters(text) ? QString::fromStdString(platform::ShownText(text))
                                             : ToQt(text);
}
inline QString ToQtIsolated(const std::string& text) {
  return QString::fromStdString(platform::IsolatedText(text));
}
}  // namespace ui
