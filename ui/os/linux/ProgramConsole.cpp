// SPDX-License-Identifier: GPL-3.0-or-later
// On Linux a program's standard streams are always the ones its caller gave: nothing to do.
#include "ui/ProgramConsole.h"

namespace ui {

void UseParentConsole() {}

}  // namespace ui
