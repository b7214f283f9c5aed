// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The size map's geometry: where each entry of the list lies in a squarified treemap of the
// list, plain C++ for the size map window (ui/main/SizeMapWindow) to draw and for its tests
// and benchmark to check without a window.
//
// The map nests the entries by their paths, as the list keys them: an entry whose path lies
// under another listed entry's is laid out inside that entry's rectangle, beside its listed
// siblings and beside the area of the files of the parent's own (its size less its listed
// subfolders' sizes). Entries with no listed ancestor are the top entries, laid out side by
// side over the whole area. Every rectangle's area is to the whole area as its entry's size is
// to the sum of the top entries' sizes. Should an entry's listed subfolders add up to more than
// its own size (sizes taken at different times, a file under several names), the entry counts
// as their sum and has no area of its own files.
//
// Two steps, so that a window resized redoes only the second: SizeMapTree finds the nesting
// (hashing every key once, O(n)) and orders each entry's subfolders by size (O(n log n));
// LayOutSizeMap places the rectangles in an area (O(n), and less: a rectangle narrower or lower
// than the smallest side asked for is left out with everything in it, so a million entries on
// a screen cost what the screen shows). Both may run on any thread; both can be stopped.
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

// One entry of the list as the map takes it: its key (the full path) and its size in bytes.
struct SizeMapEntry {
  std::string_view key;
  std::uint64_t size = 0;
};

// Asked now and then during the work; true ends it early, and what was made is then incomplete
// (Stopped says so) and is to be thrown away.
using SizeMapStop = std::function<bool()>;

// The entries' nesting by path. Entries are named by their index in the span given; the keys
// are read only while the tree is built.
class SizeMapTree {
 public:
  SizeMapTree() = default;
  explicit SizeMapTree(std::span<const SizeMapEntry> entries, const SizeMapStop& stop = {});

  std::size_t EntryCount() const { return parent_.size(); }
  bool Stopped() const { return stopped_; }

  // The nearest listed ancestor; -1 for a top entry.
  int Parent(int entry) const { return parent_[Index(entry)]; }
  // 0 for a top entry, one more for each listed ancestor.
  int Depth(int entry) const { return depth_[Index(entry)]; }
  // The rank of the entry's top entry among the top entries, 0 for the largest. When every
  // entry lies in one top entry (a folder listed with its subfolders), the rank of the
  // subfolder of it the entry lies in instead, and -1 for the top entry itself.
  int Branch(int entry) const { return branch_[Index(entry)]; }
  // What the entry's rectangle stands for: its size, or its listed subfolders' sum when that
  // is more.
  std::uint64_t Weight(int entry) const { return weight_[Index(entry)]; }
  // Its weight less its listed subfolders' weights: the area of its own files.
  std::uint64_t OwnWeight(int entry) const;
  // Its listed subfolders (those whose nearest listed ancestor it is), the largest first.
  std::span<const int> Children(int entry) const;
  // The top entries, the largest first.
  std::span<const int> Tops() const { return tops_; }
  // The sum of the top entries' weights: what the whole area stands for.
  std::uint64_t Total() const { return total_; }

 private:
  static std::size_t Index(int entry) { return static_cast<std::size_t>(entry); }

  std::vector<int> parent_;
  std::vector<int> depth_;
  std::vector<int> branch_;
  std::vector<std::uint64_t> weight_;
  std::vector<int> childStart_;  // entry i's children are children_[childStart_[i], [i + 1])
  std::vector<int> children_;
  std::vector<int> tops_;
  std::uint64_t total_ = 0;
  bool stopped_ = false;
};

// One rectangle of the map, in the area's coordinates (x to the right, y down).
struct SizeMapRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  int entry = -1;
  int depth = 0;          // the entry's depth in the tree
  int branch = 0;         // the entry's branch (SizeMapTree::Branch)
  bool ownFiles = false;  // the area of the entry's own files inside its rectangle, not the
                          // entry's rectangle (only beside listed subfolders with a size)
};

// The rectangles of tree's entries in a width x height area, each entry's before those inside
// it. An entry without weight has no rectangle; a rectangle narrower or lower than smallest is
// left out with everything inside it. Empty when stopped.
std::vector<SizeMapRect> LayOutSizeMap(const SizeMapTree& tree, double width, double height,
                                       double smallest = 1.0, const SizeMapStop& stop = {});

}  // namespace engine
