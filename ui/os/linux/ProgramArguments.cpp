// SPDX-License-Identifier: GPL-3.0-or-later
// The command line on Linux: argv's bytes as the kernel passed them.
#include "ui/ProgramArguments.h"

namespace ui {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace ui
