// SPDX-License-Identifier: GPL-3.0-or-later
// The size map's nesting and its squarified layout (see SizeMapLayout.h). The layout is the
// squarified treemap: the items of a rectangle, largest first, are laid in rows along the
// rectangle's shorter side, a row taking the next item as long as that brings its worst aspect
// ratio closer to 1, each row cutting its strip off the rectangle; the last row takes what is
// left exactly, so the rounding of one row never leaves a gap or an overlap at the edge.
#include "engine/SizeMapLayout.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/PathForm.h"

namespace engine {

namespace {

// How many steps of the work pass between two questions to the stop.
constexpr std::size_t kStopEvery = 1 << 14;

struct Area {
  double x, y, width, height;
};

// One item to place in a rectangle: its area in the area's units, and who it is (an entry, or
// -1 for the own files of the rectangle's entry).
struct Piece {
  double area;
  int entry;
};

double Worst(double rowArea, double largest, double smallest, double side) {
  const double side2 = side * side;
  const double row2 = rowArea * rowArea;
  return std::max(side2 * largest / row2, row2 / (side2 * smallest));
}

// Places pieces (largest first, every area > 0, their sum the area of room) in room; place is
// called with each piece and its rectangle.
template <typename Place>
void Squarify(const std::vector<Piece>& pieces, Area room, const Place& place) {
  std::size_t i = 0;
  const std::size_t n = pieces.size();
  while (i < n) {
    const double side = std::min(room.width, room.height);
    double rowArea = pieces[i].area;
    double worst = side > 0 ? Worst(rowArea, pieces[i].area, pieces[i].area, side) : 0;
    std::size_t j = i + 1;
    while (j < n && side > 0) {
      const double grown = rowArea + pieces[j].area;
      const double grownWorst = Worst(grown, pieces[i].area, pieces[j].area, side);
      if (grownWorst > worst) break;
      rowArea = grown;
      worst = grownWorst;
      ++j;
    }
    const bool last = j == n;
    if (room.width >= room.height) {
      // A column along the left edge, as high as the room.
      const double columnWidth =
          last || room.height <= 0 ? room.width : std::min(room.width, rowArea / room.height);
      double top = room.y;
      const double bottom = room.y + room.height;
      for (std::size_t k = i; k < j; ++k) {
        const double h = k + 1 == j || columnWidth <= 0
                             ? bottom - top
                             : std::min(bottom - top, pieces[k].area / columnWidth);
        place(pieces[k], Area{room.x, top, columnWidth, h});
        top += h;
      }
      room.x += columnWidth;
      room.width -= columnWidth;
    } else {
      // A row along the top edge, as wide as the room.
      const double rowHeight =
          last || room.width <= 0 ? room.height : std::min(room.height, rowArea / room.width);
      double left = room.x;
      const double right = room.x + room.width;
      for (std::size_t k = i; k < j; ++k) {
        const double w = k + 1 == j || rowHeight <= 0
                             ? right - left
                             : std::min(right - left, pieces[k].area / rowHeight);
        place(pieces[k], Area{left, room.y, w, rowHeight});
        left += w;
      }
      room.y += rowHeight;
      room.height -= rowHeight;
    }
    i = j;
  }
}

// The nearest listed ancestor of key: each leading part up to a separator, spelled without it
// or (for a root such as "/" or "C:\") with it. A separator at the key's end is no boundary.
template <typename Lookup>
int NearestListedAncestor(std::string_view key, const Lookup& lookup) {
  if (key.size() < 2) return -1;
  for (std::size_t i = key.size() - 1; i-- > 0;) {
    if (!platform::IsPathSeparator(key[i])) continue;
    if (i > 0) {
      if (const int found = lookup(key.substr(0, i)); found >= 0) return found;
    }
    if (const int found = lookup(key.substr(0, i + 1)); found >= 0) return found;
  }
  return -1;
}

}  // namespace

SizeMapTree::SizeMapTree(std::span<const SizeMapEntry> entries, const SizeMapStop& stop) {
  const std::size_t n = entries.size();
  auto stopNow = [&](std::size_t step) {
    if (step % kStopEvery != 0 || !stop || !stop()) return false;
    stopped_ = true;
    return true;
  };

  std::unordered_map<std::string_view, int> byKey;
  byKey.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (stopNow(i)) return;
    byKey.emplace(entries[i].key, static_cast<int>(i));
  }
  auto lookup = [&byKey](std::string_view key) {
    const auto found = byKey.find(key);
    return found == byKey.end() ? -1 : found->second;
  };

  parent_.assign(n, -1);
  std::vector<int> childCount(n + 1, 0);
  for (std::size_t i = 0; i < n; ++i) {
    if (stopNow(i)) return;
    const int parent = NearestListedAncestor(entries[i].key, lookup);
    // Keys are unique, so an ancestor found is another entry; a shorter key is never a child.
    parent_[i] = parent;
    if (parent >= 0) ++childCount[Index(parent)];
  }
  byKey = {};

  // The children of every entry in one array, each entry's in a run of its own.
  childStart_.assign(n + 1, 0);
  for (std::size_t i = 0; i < n; ++i) childStart_[i + 1] = childStart_[i] + childCount[i];
  children_.assign(static_cast<std::size_t>(childStart_[n]), 0);
  std::vector<int> fill(childStart_.begin(), childStart_.end() - 1);
  for (std::size_t i = 0; i < n; ++i) {
    if (parent_[i] >= 0)
      children_[Index(fill[Index(parent_[i])]++)] = static_cast<int>(i);
    else
      tops_.push_back(static_cast<int>(i));
  }

  // Parents before children: the tops, then each level in turn.
  std::vector<int> order(tops_.begin(), tops_.end());
  order.reserve(n);
  depth_.assign(n, 0);
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (stopNow(k)) return;
    const int entry = order[k];
    for (int c = childStart_[Index(entry)]; c < childStart_[Index(entry) + 1]; ++c) {
      const int child = children_[Index(c)];
      depth_[Index(child)] = depth_[Index(entry)] + 1;
      order.push_back(child);
    }
  }

  // Weights from the bottom up.
  weight_.resize(n);
  for (std::size_t i = 0; i < n; ++i) weight_[i] = entries[i].size;
  std::vector<std::uint64_t> childSum(n, 0);
  for (std::size_t k = order.size(); k-- > 0;) {
    const auto entry = Index(order[k]);
    weight_[entry] = std::max(weight_[entry], childSum[entry]);
    if (parent_[entry] >= 0) {
      std::uint64_t& sum = childSum[Index(parent_[entry])];
      sum = weight_[entry] > UINT64_MAX - sum ? UINT64_MAX : sum + weight_[entry];
    }
  }

  // Largest first; equal weights in list order, so the same list always gives the same map.
  auto larger = [this](int a, int b) {
    return weight_[Index(a)] != weight_[Index(b)] ? weight_[Index(a)] > weight_[Index(b)] : a < b;
  };
  for (std::size_t i = 0; i < n; ++i) {
    if (stopNow(i)) return;
    std::sort(children_.begin() + childStart_[i], children_.begin() + childStart_[i + 1], larger);
  }
  std::sort(tops_.begin(), tops_.end(), larger);
  for (const int top : tops_) {
    const std::uint64_t w = weight_[Index(top)];
    total_ = w > UINT64_MAX - total_ ? UINT64_MAX : total_ + w;
  }

  branch_.assign(n, 0);
  for (std::size_t t = 0; t < tops_.size(); ++t) branch_[Index(tops_[t])] = static_cast<int>(t);
  if (tops_.size() == 1) {
    // One folder and what lies below it (the usual list): its subfolders are the branches.
    const int top = tops_.front();
    branch_[Index(top)] = -1;
    const std::span<const int> children = Children(top);
    for (std::size_t c = 0; c < children.size(); ++c)
      branch_[Index(children[c])] = static_cast<int>(c);
  }
  for (const int entry : order) {
    const int parent = parent_[Index(entry)];
    if (parent >= 0 && branch_[Index(parent)] >= 0) branch_[Index(entry)] = branch_[Index(parent)];
  }
}

std::uint64_t SizeMapTree::OwnWeight(int entry) const {
  std::uint64_t rest = Weight(entry);
  for (const int child : Children(entry)) rest -= std::min(rest, Weight(child));
  return rest;
}

std::span<const int> SizeMapTree::Children(int entry) const {
  const auto i = Index(entry);
  return std::span<const int>(children_).subspan(
      static_cast<std::size_t>(childStart_[i]),
      static_cast<std::size_t>(childStart_[i + 1] - childStart_[i]));
}

std::vector<SizeMapRect> LayOutSizeMap(const SizeMapTree& tree, double width, double height,
                                       double smallest, const SizeMapStop& stop) {
  std::vector<SizeMapRect> rects;
  if (tree.Stopped() || tree.Total() == 0 || width <= 0 || height <= 0) return rects;

  auto fits = [smallest](const Area& a) { return a.width >= smallest && a.height >= smallest; };
  auto rectOf = [](const Area& a, int entry, int depth, int branch, bool own) {
    return SizeMapRect{static_cast<float>(a.x),
                       static_cast<float>(a.y),
                       static_cast<float>(a.width),
                       static_cast<float>(a.height),
                       entry,
                       depth,
                       branch,
                       own};
  };

  // Entries placed and waiting to be drawn with what lies inside them.
  std::vector<std::pair<int, Area>> waiting;
  std::vector<Piece> pieces;

  const double wholeScale = width * height / static_cast<double>(tree.Total());
  for (const int top : tree.Tops()) {
    if (tree.Weight(top) == 0) break;
    pieces.push_back({static_cast<double>(tree.Weight(top)) * wholeScale, top});
  }
  Squarify(pieces, Area{0, 0, width, height}, [&](const Piece& piece, const Area& area) {
    if (fits(area)) waiting.emplace_back(piece.entry, area);
  });
  // Drawn in the order of the tops, the largest first.
  std::reverse(waiting.begin(), waiting.end());

  std::size_t steps = 0;
  while (!waiting.empty()) {
    if (++steps % kStopEvery == 0 && stop && stop()) return {};
    const auto [entry, area] = waiting.back();
    waiting.pop_back();
    const int depth = tree.Depth(entry);
    const int branch = tree.Branch(entry);
    rects.push_back(rectOf(area, entry, depth, branch, false));
    const std::span<const int> children = tree.Children(entry);
    if (children.empty()) continue;

    // The subfolders and the own files, largest first, the own files after subfolders of the
    // same weight.
    const double scale = area.width * area.height / static_cast<double>(tree.Weight(entry));
    const std::uint64_t own = tree.OwnWeight(entry);
    pieces.clear();
    bool ownPlaced = own == 0;
    for (const int child : children) {
      const std::uint64_t w = tree.Weight(child);
      if (!ownPlaced && own > w) {
        pieces.push_back({static_cast<double>(own) * scale, -1});
        ownPlaced = true;
      }
      if (w == 0) break;
      pieces.push_back({static_cast<double>(w) * scale, child});
    }
    if (!ownPlaced) pieces.push_back({static_cast<double>(own) * scale, -1});
    // Subfolders without size leave the whole rectangle to the own files: drawn as a leaf.
    if (pieces.size() == 1 && pieces[0].entry < 0) continue;
    const std::size_t firstChild = waiting.size();
    Squarify(pieces, area, [&](const Piece& piece, const Area& part) {
      if (!fits(part)) return;
      if (piece.entry < 0) {
        rects.push_back(rectOf(part, entry, depth, branch, true));
      } else {
        waiting.emplace_back(piece.entry, part);
      }
    });
    std::reverse(waiting.begin() + static_cast<std::ptrdiff_t>(firstChild), waiting.end());
  }
  return rects;
}

}  // namespace engine
