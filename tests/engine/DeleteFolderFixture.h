// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's deletion over real trees, shared by the deletion tests of every platform and
// the Linux-only ones (engine/linux/): folders made with attributes, the dialogs answered by
// ScriptedPrompts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/ScriptedPrompts.h"

namespace enginetest {

// A folder made for a test; flags: r read-only, s system, h hidden (stored).
struct Made {
  const char* rel;
  const char* flags = "";
};

class DeleteFolderTest : public EngineFixture {
 protected:
  DeleteFolderTest() { view.SetPrompts(&prompts); }

  void Make(const std::vector<Made>& folders) {
    for (const Made& folder : folders) tree.Dir(folder.rel);
    // Attributes last, so a read-only parent does not get in the way of its children.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
      const std::string flags = it->flags;
      unsigned dos = 0;
      if (flags.find('h') != std::string::npos) dos |= 2;
      if (flags.find('s') != std::string::npos) dos |= 4;
      if (dos != 0) tree.SetDosAttrib(it->rel, "0x" + std::to_string(dos));
      if (flags.find('r') != std::string::npos) tree.Chmod(it->rel, 0555);
    }
  }

  bool OnDisk(const std::string& rel) const {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(tree.Path(rel), ec));
  }

  ScriptedPrompts prompts;
};

}  // namespace enginetest
