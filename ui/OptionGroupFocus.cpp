// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/OptionGroupFocus.h"

#include <QList>
#include <QRadioButton>

namespace ui {

void KeepOneTabStop(std::initializer_list<QRadioButton*> group) {
  const QList<QRadioButton*> buttons(group);
  // Only the selected button takes the focus from the keyboard's Tab; the others still take
  // it from a click and from the arrow keys (an exclusive group moves between its buttons
  // whatever their focus policy).
  auto update = [buttons] {
    for (QRadioButton* button : buttons) {
      button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    }
  };
  for (QRadioButton* button : buttons)
    QObject::connect(button, &QRadioButton::toggled, button, update);
  update();
}

}  // namespace ui
