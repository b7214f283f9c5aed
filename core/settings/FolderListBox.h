// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list of excluded folders among the option controls: an ordered list of folder paths,
// duplicates allowed. Its value is one text: every folder followed by "|".
#include <string>

#include "settings/OptionControl.h"

namespace settings {

class FolderListBox : public OptionControl {
 public:
  virtual int Count() const = 0;
  virtual std::string Item(int index) const = 0;  // 0-based
  virtual void Clear() = 0;
  virtual void Append(const std::string& item) = 0;

  engine::SettingValue CurrentValue() const final;
  // Empties the list, then appends each folder of the text; empty pieces are no folder.
  void TakeValue(const engine::SettingValue& value) final;
};

}  // namespace settings
