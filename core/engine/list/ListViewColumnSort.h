// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sorting the folder list by a click on a column header, as the main window does it.
//
// The list compares texts only, so for the size and change columns the grouped texts are
// rewritten for the sort's duration in their padded form and grouped again afterwards. There is one
// direction for the whole list, flipped by every click whichever column it is on. After the
// click the list leaves sorted mode again, so an entry added later goes to the end.
#include "engine/list/ListView.h"

namespace engine {

// column: 1 name, 2 size, 3 location, 4 change; any other number does nothing.
void SortByColumnClick(ListView& list, int column);

}  // namespace engine
