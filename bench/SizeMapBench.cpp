// SPDX-License-Identifier: GPL-3.0-or-later
// quillmo_bench_sizemap: the size map at 100,000 and 1,000,000 entries, on the offscreen
// platform unless a display is set.
//
//   quillmo_bench_sizemap [MAX]     (default 1000000; 100000 and MAX are measured)
//
// First the steps alone, as the window's worker runs them on a list shaped like a whole
// subtree (every folder with ten subfolders, breadth first, each folder's size its own files
// and its subfolders'): finding the nesting, laying out at 1280x800, drawing; then laying out
// and drawing again at other sizes from the same nesting, as a resize does. Then the real
// windows: the main window holding the list, ツール → サイズマップ with a map of 1280x800, timed
// from the command to the picture shown, while a timer on the user-interface thread measures
// the longest time the thread did not answer; and a resize of the map window, timed to its new
// picture.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/SizeMapLayout.h"
#include "engine/list/ListView.h"
#include "platform/text/NumberFormat.h"
#include "ui/main/SizeMapWindow.h"
#include "ui/main/frmMain.h"
#include "ui/widgets/SizeMapPicture.h"

namespace {

struct List {
  std::vector<std::string> keys;
  std::vector<std::string> names;
  std::vector<std::uint64_t> sizes;
};

List MakeList(int count) {
  List list;
  list.keys.resize(static_cast<std::size_t>(count));
  list.names.resize(static_cast<std::size_t>(count));
  list.sizes.resize(static_cast<std::size_t>(count));
  std::uint64_t seed = 88172645463325252ULL;
  for (int i = 0; i < count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    list.names[at] = "フォルダ" + std::to_string(i);
    list.keys[at] = i == 0
                        ? "/home/user/資料"
                        : list.keys[static_cast<std::size_t>((i - 1) / 10)] + "/" + list.names[at];
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    list.sizes[at] = seed % 50'000'000;
  }
  for (int i = count - 1; i > 0; --i)
    list.sizes[static_cast<std::size_t>((i - 1) / 10)] += list.sizes[static_cast<std::size_t>(i)];
  return list;
}

double Ms(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

QImage Draw(const engine::SizeMapTree& tree, const std::vector<engine::SizeMapRect>& rects,
            const List& list, QSize size) {
  ui::SizeMapPictureInput input;
  input.rects = &rects;
  input.tree = &tree;
  input.name = [&list](int entry) {
    return std::string_view(list.names[static_cast<std::size_t>(entry)]);
  };
  input.deviceSize = size;
  input.font = QApplication::font();
  input.background = QColor(0x40, 0x40, 0x40);
  return ui::PaintSizeMap(input);
}

void Steps(const List& list) {
  std::vector<engine::SizeMapEntry> entries(list.keys.size());
  for (std::size_t i = 0; i < entries.size(); ++i) entries[i] = {list.keys[i], list.sizes[i]};
  QElapsedTimer timer;
  timer.start();
  const engine::SizeMapTree tree(entries);
  const double nesting = Ms(timer);
  timer.start();
  const std::vector<engine::SizeMapRect> rects = engine::LayOutSizeMap(tree, 1280, 800);
  const double layout = Ms(timer);
  timer.start();
  const QImage picture = Draw(tree, rects, list, QSize(1280, 800));
  const double drawing = Ms(timer);
  std::printf(
      "%9zu entries: nesting %7.1f ms, layout %6.1f ms, drawing %6.1f ms (%zu rectangles), "
      "all %7.1f ms\n",
      entries.size(), nesting, layout, drawing, rects.size(), nesting + layout + drawing);
  double worst = 0;
  for (const QSize size :
       {QSize(1200, 760), QSize(1000, 700), QSize(1600, 1000), QSize(640, 480)}) {
    timer.start();
    const std::vector<engine::SizeMapRect> again =
        engine::LayOutSizeMap(tree, size.width(), size.height());
    Draw(tree, again, list, size);
    worst = std::max(worst, Ms(timer));
  }
  std::printf("%9zu entries: a resize lays out and draws again in at most %6.1f ms\n",
              entries.size(), worst);
  std::fflush(stdout);
}

// The longest time between two turns of the user-interface thread's event loop while work is
// waited for.
class Stalls : public QObject {
 public:
  Stalls() {
    tick_.setInterval(1);
    connect(&tick_, &QTimer::timeout, this, [this] {
      worst_ = std::max(worst_, Ms(since_));
      since_.start();
    });
  }
  void Start() {
    worst_ = 0;
    since_.start();
    tick_.start();
  }
  double Stop() {
    tick_.stop();
    return worst_;
  }

 private:
  QTimer tick_;
  QElapsedTimer since_;
  double worst_ = 0;
};

void Window(const List& list) {
  QTemporaryDir dir;
  ui::frmMain window(dir.filePath(QStringLiteral("quillmo.ini")));
  window.show();
  Stalls stalls;
  QElapsedTimer timer;
  bool shown = false;
  auto waitForPicture = [&] {
    while (!shown) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    shown = false;
  };
  // The map window, made and sized over the empty list, then hidden while the list fills: its
  // next showing copies, nests, lays out and draws the whole list.
  window.ShowSizeMap();
  ui::SizeMapWindow* map = window.SizeMap();
  QObject::connect(map, &ui::SizeMapWindow::PictureShown, [&shown] { shown = true; });
  waitForPicture();
  const QSize frame = map->size() - map->Map()->size();
  map->resize(QSize(1280, 800) + frame);
  waitForPicture();
  map->hide();
  engine::ListView& items = window.ListItems();
  for (std::size_t i = 0; i < list.keys.size(); ++i) {
    items.Add(list.keys[i], list.names[i], platform::FormatSize(static_cast<double>(list.sizes[i])),
              list.keys[i]);
  }
  QApplication::processEvents();

  stalls.Start();
  timer.start();
  window.ShowSizeMap();
  waitForPicture();
  const double first = Ms(timer);
  const double stall = stalls.Stop();
  std::printf(
      "%9zu entries: the window's map at %dx%d in %7.1f ms, the window never held up "
      "longer than %5.1f ms\n",
      list.keys.size(), map->Map()->width(), map->Map()->height(), first, stall);
  std::fflush(stdout);

  double worst = 0, worstStall = 0;
  for (const QSize size : {QSize(1200, 760), QSize(1000, 700), QSize(1280, 800)}) {
    QApplication::processEvents();
    stalls.Start();
    timer.start();
    map->resize(size + frame);
    waitForPicture();
    worst = std::max(worst, Ms(timer));
    worstStall = std::max(worstStall, stalls.Stop());
  }
  std::printf(
      "%9zu entries: the window redraws after a resize in at most %7.1f ms, held up at "
      "most %5.1f ms\n",
      list.keys.size(), worst, worstStall);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  const int max = argc > 1 ? std::atoi(argv[1]) : 1000000;
  for (const int count : {100000, max}) {
    const List list = MakeList(count);
    Steps(list);
    Window(list);
    if (count == max) break;
  }
  return 0;
}
