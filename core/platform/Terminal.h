// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether someone watches the program's standard error on a terminal (a console window on
// Windows): the listing command line shows its progress line only then.
namespace platform {

bool StandardErrorIsTerminal();

}  // namespace platform
