// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The registry of option controls: each control filed under its settings key, in the order of
// registration (the key table's), which is also the order of the records in quillmo.ini. Keys
// are unique and matched without regard to letter case. MyMdl builds it once at start-up over
// the controls of the one options dialog; it does not own them.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/OptionControl.h"

namespace settings {

class OptionControls {
 public:
  // Files the control under key, at the end. False, and nothing filed, when the key (in any
  // letter case) is taken already or is empty.
  bool Add(std::string key, OptionControl& control);
  // nullptr when no control is filed under the key.
  OptionControl* Find(std::string_view key) const;
  std::size_t Size() const { return entries_.size(); }
  const std::vector<std::pair<std::string, OptionControl*>>& Entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, OptionControl*>> entries_;
};

}  // namespace settings
