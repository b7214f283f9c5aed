// SPDX-License-Identifier: GPL-3.0-or-later
// quillmo_bench_listview: the folder list on screen (the Qt report view over the item store)
// as the list grows to a million entries, on the offscreen platform unless a display is set.
//
//   quillmo_bench_listview [MAX]     (default 1000000)
//
// The window lets pending events run after every 15 entries an add operation lists; this
// measures that rhythm (15 entries, then the events, the view repainting) at several list
// lengths: a view that does per-row work for the whole list would slow down as it grows.
// Then, on the full list: select all, select the first half, a click on the size column (pad,
// sort, group), one entry more selected, scrolling a page and to the end (the selection now
// scattered), a second click, the same with everything selected, removing half, clearing;
// each followed by a repaint.
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/list/ListView.h"
#include "engine/list/ListViewColumnSort.h"
#include "platform/text/NumberFormat.h"
#include "ui/widgets/ListViewWidget.h"

namespace {

std::string Key(int i) { return "/home/user/資料/フォルダ" + std::to_string(i); }

void AddEntry(engine::ListView& list, int i) {
  const std::string key = Key(i);
  const int position = list.Add(key, "フォルダ" + std::to_string(i));
  list.SetSubItem(position, 1,
                  platform::FormatSize(static_cast<double>(
                      (static_cast<std::uint64_t>(i) * 2654435761u) % 50000000000ULL)));
  list.SetSubItem(position, 2, key);
}

void Settle(QWidget& view) {
  QApplication::processEvents();
  view.repaint();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  const int max = argc > 1 ? std::atoi(argv[1]) : 1000000;

  engine::ListView list;
  ui::ListViewWidget view(list);
  view.SetColumn(0, "フォルダ名", Qt::AlignLeft, 200);
  view.SetColumn(1, "サイズ(ﾊﾞｲﾄ)", Qt::AlignRight, 120);
  view.SetColumn(2, "フォルダの場所", Qt::AlignLeft, 400);
  view.resize(800, 600);
  view.show();
  Settle(view);

  std::printf("%9s %22s\n", "entries", "adding, us per entry");
  int next = 0;
  QElapsedTimer timer;
  for (int target = max / 8; target <= max; target *= 2) {
    // Listing 3,000 entries in the add operation's rhythm, at this length of the list.
    timer.start();
    for (int i = 0; i < 3000; ++i) {
      AddEntry(list, next++);
      if (next % 15 == 0) QApplication::processEvents();
    }
    Settle(view);
    const double perEntry = static_cast<double>(timer.nsecsElapsed()) / 3000 / 1000;
    std::printf("%9d %22.2f\n", list.Count(), perEntry);
    std::fflush(stdout);
    while (next < target) AddEntry(list, next++);  // fill up to the next length without the view
    Settle(view);
  }

  auto step = [&](const char* what, auto&& work) {
    timer.start();
    work();
    Settle(view);
    std::printf("%-34s %8.1f ms (%d entries)\n", what,
                static_cast<double>(timer.nsecsElapsed()) / 1e6, list.Count());
    std::fflush(stdout);
  };
  step("select all", [&] { list.SetAllSelected(true); });
  step("select the first half", [&] {
    list.SetAllSelected(false);
    list.SetRangeSelected(1, list.Count() / 2, true);
  });
  step("click on the size column", [&] { engine::SortByColumnClick(list, 2); });
  // The selected half is now scattered over the list; the view paints it from the store.
  step("one more entry selected", [&] {
    for (int p = 1; p <= list.Count(); ++p) {
      if (!list.Item(p).selected) {
        list.SetSelected(p, true);
        break;
      }
    }
  });
  step("scroll a page (scattered)", [&] {
    QScrollBar* bar = view.verticalScrollBar();
    bar->setValue(bar->value() + bar->pageStep());
  });
  step("scroll to the end",
       [&] { view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum()); });
  step("click on the size column again", [&] { engine::SortByColumnClick(list, 2); });
  step("click on the name column", [&] { engine::SortByColumnClick(list, 1); });
  // The same with one selected range: painting no longer looks through many.
  step("select all again", [&] { list.SetAllSelected(true); });
  step("scroll to the start", [&] { view.verticalScrollBar()->setValue(0); });
  step("select the first half", [&] {
    list.SetAllSelected(false);
    list.SetRangeSelected(1, list.Count() / 2, true);
  });
  step("remove the selected entries",
       [&] { list.RemoveIf([](const engine::ListItem& item) { return item.selected; }); });
  step("clear", [&] { list.Clear(); });
  return 0;
}
