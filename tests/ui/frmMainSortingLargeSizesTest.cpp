// SPDX-License-Identifier: GPL-3.0-or-later
// Sizes of 17 digits and more sort by their numbers too: the padded form of the size column's
// sort holds 20 digits, as many as the largest 64-bit number. Sparse files on a scratch tmpfs
// give real folders of 8 PiB, 9 PiB and 8 EiB without using the disk.
#include <unistd.h>

#include <QHeaderView>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>
#include <cstdio>

#include "fixtures/ScratchMount.h"
#include "frmMainFixture.h"
#include "ui/widgets/Twips.h"

namespace frmmaintest {
namespace {

using frmMainSortingLargeSizes = MainWindowFixture;

TEST_F(frmMainSortingLargeSizes, SizesOfSeventeenDigitsAndMoreSortAsNumbers) {
  SKIP_UNLESS_ROOT();
  const std::string disk = tree.Dir("disk");
  fixtures::ScratchMount scratch(disk, "tmpfs", "size=1m");
  struct Sparse {
    const char* folder;
    std::uint64_t bytes;
  };
  const Sparse files[] = {
      {"disk/top/p9", 9ull << 50},        // 10,133,099,161,583,616: 17 digits
      {"disk/top/p8", 8ull << 50},        // 9,007,199,254,740,992: 16 digits
      {"disk/top/e8", (1ull << 63) - 1},  // 19 digits
      {"disk/top/small", 900},
  };
  for (const Sparse& f : files) {
    tree.Dir(f.folder);
    const std::string file = tree.Path(std::string(f.folder) + "/f");
    FILE* created = std::fopen(file.c_str(), "w");
    ASSERT_NE(created, nullptr);
    std::fclose(created);
    ASSERT_EQ(truncate(file.c_str(), static_cast<off_t>(f.bytes)), 0) << file;
  }
  window->Option1[1]->setChecked(true);
  PickAndAdd(tree.Path("disk/top"));
  ASSERT_EQ(Keys().size(), 5u);
  const std::vector<std::string> before = Sizes();

  QHeaderView* header = window->ListView1->header();
  // Every size is shown whole: the column grew to its longest text when the add ended, and
  // the path column took what the others leave of the list's width.
  const int margin = window->ListView1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
  for (const std::string& size : before) {
    EXPECT_LE(window->ListView1->fontMetrics().horizontalAdvance(QString::fromStdString(size)),
              header->sectionSize(1) - 2 * margin)
        << size;
  }
  EXPECT_GT(header->sectionSize(1), ui::TwipsToPixels(1440));
  EXPECT_EQ(header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2),
            std::max(window->ListView1->viewport()->width(),
                     header->sectionSize(0) + header->sectionSize(1) + ui::TwipsToPixels(3500)));
  EXPECT_FALSE(header->isSortIndicatorShown());

  auto clickSizeColumn = [&] {
    const QPoint point(header->sectionViewportPosition(1) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, point);
  };
  const std::vector<std::string> ascending = {tree.Path("disk/top/small"), tree.Path("disk/top/p8"),
                                              tree.Path("disk/top/p9"), tree.Path("disk/top/e8"),
                                              tree.Path("disk/top")};
  clickSizeColumn();
  EXPECT_TRUE(header->isSortIndicatorShown());
  EXPECT_EQ(header->sortIndicatorSection(), 1);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
  EXPECT_EQ(Keys(), ascending);
  EXPECT_EQ(Sizes(),
            (std::vector<std::string>{"900", "9,007,199,254,740,992", "10,133,099,161,583,616",
                                      "9,223,372,036,854,775,808", "9,242,512,335,271,100,416"}));
  clickSizeColumn();
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
  EXPECT_EQ(Keys(), std::vector<std::string>(ascending.rbegin(), ascending.rend()));

  // The sizes read as before, grouped: only their order changed.
  std::vector<std::string> after = Sizes();
  std::vector<std::string> sortedBefore = before;
  std::sort(sortedBefore.begin(), sortedBefore.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, sortedBefore);

  // A width the user gives a column stays, through the next add too.
  header->resizeSection(1, 60);
  header->resizeSection(2, 90);
  PickAndAdd(tree.Path("disk/top"));
  EXPECT_EQ(header->sectionSize(1), 60);
  EXPECT_EQ(header->sectionSize(2), 90);
}

}  // namespace
}  // namespace frmmaintest

namespace frmmaintest {
namespace {

// A sum of 20 digits (two files of 2^63 - 1 bytes saturate the top's sum at 2^64 - 1) is shown
// whole once the add ends.
TEST_F(frmMainSortingLargeSizes, TwentyDigitsAreShownWhole) {
  SKIP_UNLESS_ROOT();
  const std::string disk = tree.Dir("disk");
  fixtures::ScratchMount scratch(disk, "tmpfs", "size=1m");
  for (const char* folder : {"disk/top/a", "disk/top/b"}) {
    tree.Dir(folder);
    const std::string file = tree.Path(std::string(folder) + "/f");
    FILE* created = std::fopen(file.c_str(), "w");
    ASSERT_NE(created, nullptr);
    std::fclose(created);
    ASSERT_EQ(truncate(file.c_str(), static_cast<off_t>((1ull << 63) - 1)), 0) << file;
  }
  window->Option1[1]->setChecked(true);
  PickAndAdd(tree.Path("disk/top"));
  const std::vector<std::string> sizes = Sizes();
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.front().size(), 26u) << sizes.front();  // 20 digits and 6 separators
  const QHeaderView* header = window->ListView1->header();
  const int margin = window->ListView1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
  EXPECT_LE(
      window->ListView1->fontMetrics().horizontalAdvance(QString::fromStdString(sizes.front())),
      header->sectionSize(1) - 2 * margin);
}

}  // namespace
}  // namespace frmmaintest
