// SPDX-License-Identifier: GPL-3.0-or-later
// quillmo_bench_list: how the folder list's item store grows with its length.
//
//   quillmo_bench_list [MAX]     (default 1000000)
//
// For lists of MAX/8, MAX/4, MAX/2 and MAX entries shaped like the engine's (key and
// sub-item 2 a path, text a name, sub-item 1 a grouped size) it times: adding every entry
// with its two sub-items; one IsListed lookup per entry (hits) and as many misses; a click on
// the size column as the window does it (pad every size, sort, group again); removing every
// other entry (selected) in one pass. It prints the time per entry; an operation that keeps
// its time per entry as the list doubles scales linearly (n log n grows it slightly).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/list/ListView.h"
#include "engine/list/ListViewColumnSort.h"
#include "platform/text/NumberFormat.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

std::string Key(int i) {
  return "/home/user/資料/プロジェクト" + std::to_string(i % 97) + "/フォルダ" + std::to_string(i);
}

std::uint64_t SizeOf(int i) {
  return (static_cast<std::uint64_t>(i) * 2654435761u) % 50000000000ULL;
}

std::uint64_t Digits(const std::string& text) { return platform::SizeTextValue(text).value_or(0); }

struct Figures {
  double add, hit, miss, sortSize, sortName, remove;
};

Figures Run(int n) {
  Figures f{};
  engine::ListView list;
  auto start = Clock::now();
  for (int i = 0; i < n; ++i) {
    const std::string key = Key(i);
    const int position = list.Add(key, "フォルダ" + std::to_string(i));
    list.SetSubItem(position, 1, platform::FormatSize(static_cast<double>(SizeOf(i))));
    list.SetSubItem(position, 2, key);
  }
  f.add = Seconds(start);

  std::vector<std::string> keys;
  keys.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) keys.push_back(Key(i));
  int found = 0;
  start = Clock::now();
  for (const std::string& key : keys) found += list.Find(key) != nullptr;
  f.hit = Seconds(start);
  for (std::string& key : keys) key += "x";
  start = Clock::now();
  for (const std::string& key : keys) found += list.Find(key) != nullptr;
  f.miss = Seconds(start);
  if (found != n) std::fprintf(stderr, "lookups found %d of %d\n", found, n);

  // The size column's click: sorted on, pad, key and order, sorted on, group, sorted off.
  start = Clock::now();
  engine::SortByColumnClick(list, 2);
  f.sortSize = Seconds(start);
  for (int p = 2; p <= list.Count(); ++p) {
    if (Digits(list.Item(p - 1).subItem1) > Digits(list.Item(p).subItem1) &&
        list.SortOrder() == 0) {
      std::fprintf(stderr, "not in size order at %d\n", p);
      break;
    }
  }

  start = Clock::now();
  list.SetSorted(true);
  list.SetSortKey(0);
  list.SetSortOrder((list.SortOrder() + 1) % 2);
  list.SetSorted(false);
  f.sortName = Seconds(start);

  for (int p = 1; p <= list.Count(); p += 2) list.SetSelected(p, true);
  start = Clock::now();
  list.RemoveIf([](const engine::ListItem& item) { return item.selected; });
  f.remove = Seconds(start);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  const int max = argc > 1 ? std::atoi(argv[1]) : 1000000;
  std::printf("%9s %12s %12s %12s %12s %12s %12s   (nanoseconds per entry)\n", "entries", "add",
              "IsListed", "miss", "sort size", "sort name", "remove sel.");
  for (int n = max / 8; n <= max; n *= 2) {
    Figures f = Run(n);
    const double per = 1e9 / n;
    std::printf("%9d %12.0f %12.0f %12.0f %12.0f %12.0f %12.0f\n", n, f.add * per, f.hit * per,
                f.miss * per, f.sortSize * per, f.sortName * per, f.remove * per);
  }
  return 0;
}
