// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's system information tool on Windows: there is none beside the system's own,
// which the registry names (platform/SystemInfoRegistry.h, read by the about dialog right
// after this). Nothing is looked up on PATH, so a program that happens to share a Linux
// tool's name is never started in its place.
#include "ui/settings/SystemInfoTool.h"

namespace settings {

std::vector<SystemInfoTool::Tool> SystemInfoTool::Installed() { return {}; }

bool SystemInfoTool::StartFirst() { return false; }

}  // namespace settings
