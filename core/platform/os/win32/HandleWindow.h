// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which folders of the forced deletion's descent keep their handles open (TreeDeletion.cpp).
// The descent is a stack of folders, the chosen folder at level 0; each folder below is
// opened relative to its parent's handle. Holding one handle a level would hold 20,000 for a
// chain of 20,000 folders: more than a process under Wine may have (each handle is a Unix
// file descriptor there, and the descriptor limit is often 1,024 or 20,000). So only the
// deepest kWindow levels keep theirs, and every kWindow-th level (an anchor) keeps its own
// for good: at most kWindow + depth / kWindow + 1 handles (1,044 at 20,000 levels, 2,001 at a
// million). Going back up to a level whose handle was let go, the levels from the nearest
// anchor above down to it are opened again, each relative to the one above by its recorded
// name and checked to be the folder first opened there. Each level is opened again at most
// once per time it was let go, and each level's descent lets at most one go, so the opens stay
// linear in the number of folders: no level is ever reached from the top again.
#include <cstddef>

namespace platform::win32 {

inline constexpr std::size_t kHandleWindow = 1024;

// True for the levels whose handle is never let go while they are on the stack.
constexpr bool IsAnchorLevel(std::size_t level, std::size_t window = kHandleWindow) {
  return level % window == 0;
}

// The level whose handle is let go once level `pushed` has been opened and put on the stack,
// or `pushed` itself when none is (the window is not full, or the level leaving it is an
// anchor).
constexpr std::size_t LevelLetGoAfterPush(std::size_t pushed, std::size_t window = kHandleWindow) {
  if (pushed < window) return pushed;
  const std::size_t leaving = pushed - window;
  return IsAnchorLevel(leaving, window) ? pushed : leaving;
}

// The level the reopening of `level` starts from: the nearest anchor above it, whose handle is
// open. Every level between them is opened again on the way down.
constexpr std::size_t ReopenFromLevel(std::size_t level, std::size_t window = kHandleWindow) {
  return level - level % window;
}

}  // namespace platform::win32
