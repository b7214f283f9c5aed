// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The admission filters as the settings map gives them, parsed once: FolderView judges every
// folder of an add against this and works it out again whenever the map it is given is
// another one or has changed (Settings::Revision), so a map replaced while the walk yields
// applies from the next folder, as reading the map for every folder did.
//
// A setting that cannot be used (missing, not a number, out of range) is kept as the AddError
// reading it gives, and thrown only where the folder's judgement first needs that setting: the
// same folder and the same failure end the add as when the map was read for every folder.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/AddError.h"

namespace engine {

struct AdmissionFilters {
  // A setting's parsed value, or the failure reading it gave.
  template <typename T>
  struct Read {
    T value{};
    std::optional<AddError> error;
    const T& Get() const {
      if (error) throw *error;
      return value;
    }
  };
  // One size bound: its unit index (0 = no bound) and, for a unit, the bound in bytes.
  struct Bound {
    Read<std::int64_t> unit;
    Read<double> bytes;
  };

  Read<std::vector<std::string>> excludedFolders;  // the full paths among the nodir pieces
  Read<bool> readOnly;
  Read<bool> hidden;
  Read<bool> system;
  Read<std::vector<std::string>> namePieces;  // the non-empty noname pieces
  Bound min;
  Bound max;
};

// The attribute bits the attribute filters test (platform::kAttrReadOnly...), read as far as
// each setting could be: what the add's sum reads of every folder, and what the walk asks for.
int WantedAttributes(const AdmissionFilters& filters);

}  // namespace engine
