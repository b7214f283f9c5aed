// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tag of an option widget: its dynamic property "Tag", set by the options dialog.
#include <QVariant>
#include <QWidget>
#include <string>

#include "platform/qt/QtText.h"

namespace settings {

inline std::string OptionWidgetTag(const QWidget* widget) {
  return widget == nullptr ? std::string() : platform::FromQt(widget->property("Tag").toString());
}

}  // namespace settings
