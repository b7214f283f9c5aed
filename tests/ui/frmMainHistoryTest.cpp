// SPDX-License-Identifier: GPL-3.0-or-later
// The history of adds in the real window: two adds of a real tree that changed between them
// (the change column, 新規, the sort by it, the vanished folders, 前回 in panel 2), the time left
// while a second add sums its sizes, no history for an add that failed or was stopped, and a
// damaged history file that is told once while the adds go on. XDG_DATA_HOME is the test
// program's own temporary folder (fixtures/TestMain.cpp).
#include <QAction>
#include <QHeaderView>
#include <QMessageBox>
#include <QProgressBar>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>

#include "engine/HistoryKeeper.h"
#include "frmMainFixture.h"
#include "history/SqliteHistory.h"
#include "platform/FileSystem.h"

namespace frmmaintest {
namespace {

class HistoryWindow : public MainWindowFixture {
 protected:
  void SetUp() override {
    std::filesystem::remove_all(std::filesystem::path(history::DefaultHistoryPath()).parent_path());
    MainWindowFixture::SetUp();
  }
  // The add recorded and its change column filled.
  void Settle() {
    window->History().Wait();
    window->WaitForChanges();
  }
  std::string Change(const std::string& key) const {
    return window->ListItems().Item(key).SubItem3();
  }
  std::size_t KeptAdds(const std::string& top) const {
    history::SqliteHistory store(history::DefaultHistoryPath(), {});
    return store.AddsOf(top).size();
  }
};

TEST_F(HistoryWindow, ASecondAddShowsWhatGrewShrankCameAndWent) {
  const std::string root = tree.Dir("root");
  tree.File("root/a/f", 1000);
  tree.File("root/b/f", 2000);
  tree.File("root/c/f", 500);
  tree.File("root/d/f", 300);
  PickAndAdd(root);
  Settle();
  EXPECT_EQ(Change(root), "新規");
  EXPECT_FALSE(window->ComparedWith());
  // Off at first: the designed three columns.
  EXPECT_TRUE(window->ListView1->isColumnHidden(3));

  tree.File("root/a/g", 1000);                       // grew
  tree.File("root/b/f", 1500);                       // shrank
  tree.File("root/e/f", 700);                        // new
  std::filesystem::remove_all(tree.Path("root/d"));  // gone
  window->flv->AllClear();
  PickAndAdd(root);
  Settle();
  EXPECT_EQ(Change(root), "+900");
  EXPECT_EQ(Change(tree.Path("root/a")), "+1,000");
  EXPECT_EQ(Change(tree.Path("root/b")), "\u2212500");
  EXPECT_EQ(Change(tree.Path("root/c")), "0");
  EXPECT_EQ(Change(tree.Path("root/e")), "新規");
  ASSERT_TRUE(window->ComparedWith());

  window->mn_showchange->trigger();
  EXPECT_FALSE(window->ListView1->isColumnHidden(3));
  QHeaderView* header = window->ListView1->horizontalHeader();
  EXPECT_EQ(header->logicalIndex(2), 3);  // right of the size
  EXPECT_EQ(window->ListView1->model()->headerData(3, Qt::Horizontal).toString(),
            QStringLiteral("増減(ﾊﾞｲﾄ)"));
  EXPECT_TRUE(Panel2().startsWith(QStringLiteral("前回: 20"))) << Panel2().toStdString();

  // As numbers, then 新規; the texts are as shown afterwards.
  window->SortByColumn(4);
  EXPECT_EQ(Keys(), (std::vector<std::string>{tree.Path("root/b"), tree.Path("root/c"), root,
                                              tree.Path("root/a"), tree.Path("root/e")}));
  window->SortByColumn(4);
  EXPECT_EQ(Keys().front(), tree.Path("root/e"));
  EXPECT_EQ(Change(tree.Path("root/b")), "\u2212500");

  QStringList vanished;
  fixtures::AnswerNextModal([&vanished](QWidget* dialog) {
    auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("VanishedList"));
    ASSERT_NE(list, nullptr) << "no list of vanished folders";
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      vanished << list->topLevelItem(i)->text(0) + "|" + list->topLevelItem(i)->text(1);
    static_cast<QDialog*>(dialog)->accept();
  });
  window->mn_vanished->trigger();
  EXPECT_EQ(vanished, QStringList{QString::fromStdString(tree.Path("root/d")) + "|300"});

  // The choice is kept after the designed records, as the end of the program keeps it.
  window->KeepWindowState();
  std::ifstream file(settingsFile, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), {});
  EXPECT_NE(bytes.find("\"show_changes\",\"1\"\r\n"), std::string::npos) << bytes;
}

// While the second add of a folder sums its sizes, the bar shows the share of the folders the
// first add summed and the time left; the first add had no such add and stays busy.
TEST_F(HistoryWindow, TheSecondAddShowsTheShareOfTheFoldersSummedLastTime) {
  const std::vector<std::string> folders = MakeTree("root", 41);
  window->ProgressDelayMs = 0;
  struct Seen {
    int maximum = -1;
    int value = -1;
    QString tip;
  } seen;
  const auto adding = window->flv->Adding;
  window->flv->Adding = [&](const std::string& path) {
    adding(path);
    if (seen.maximum != -1) return;
    window->History().Wait();  // the answer of what this add compares with is there
    window->OnFsProgress({platform::FsProgress::Stage::kSumming, 20});
    seen = {window->ProgressBar1->maximum(), window->ProgressBar1->value(),
            window->ProgressBar1->toolTip()};
  };
  PickAndAdd(folders[0]);
  Settle();
  EXPECT_EQ(seen.maximum, 0);  // busy

  window->flv->AllClear();
  seen = {};
  PickAndAdd(folders[0]);
  EXPECT_EQ(seen.maximum, 100);
  EXPECT_EQ(seen.value, 20 * 100 / 41);
  EXPECT_TRUE(seen.tip.contains(QStringLiteral("前回の 41 個のﾌｫﾙﾀﾞのうち 20 個")))
      << seen.tip.toStdString();
  EXPECT_TRUE(seen.tip.contains(QStringLiteral("残り時間の見込み"))) << seen.tip.toStdString();
}

TEST_F(HistoryWindow, AnAddThatFailedOrWasStoppedLeavesNoHistory) {
  const std::vector<std::string> folders = MakeTree("root", 40);
  const auto adding = window->flv->Adding;
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "stopped" : "failed");
    window->flv->AllClear();
    bool first = true;
    window->flv->Adding = [&](const std::string& path) {
      adding(path);
      if (!std::exchange(first, false)) return;
      if (stop)
        window->StopAdding();
      else
        std::filesystem::remove_all(folders[30]);  // gone before it is listed: the add fails
    };
    if (!stop) {
      // Armed now, it answers the failure's message once the picker has been answered.
      fixtures::AnswerNextModal([&folders](QWidget* picker) {
        fixtures::AnswerNextModal([](QWidget* box) {
          EXPECT_NE(qobject_cast<QMessageBox*>(box), nullptr);
          static_cast<QDialog*>(box)->accept();
        });
        static_cast<QFileDialog*>(picker)->setDirectory(QString::fromStdString(folders[0]));
        static_cast<QDialog*>(picker)->accept();
      });
      window->Command1->click();
    } else {
      PickAndAdd(folders[0]);
    }
    window->History().Wait();
    EXPECT_GT(window->ListItems().Count(), 0);
    EXPECT_EQ(KeptAdds(folders[0]), 0u);
  }
  window->flv->Adding = adding;
  window->flv->AllClear();
  PickAndAdd(folders[0]);
  window->History().Wait();
  EXPECT_EQ(KeptAdds(folders[0]), 1u);
}

TEST_F(HistoryWindow, ADamagedHistoryIsToldOnceAndTheAddsGoOn) {
  const std::string file = history::DefaultHistoryPath();
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  std::ofstream(file, std::ios::binary) << std::string(4096, 'Q');
  const std::string root = tree.Dir("root");
  tree.File("root/a/f", 10);
  PickAndAdd(root);
  QString told;
  fixtures::AnswerNextModal([&told](QWidget* box) {
    told = static_cast<QMessageBox*>(box)->text();
    static_cast<QDialog*>(box)->accept();
  });
  window->History().Wait();
  QTest::qWait(100);  // the report reaches the window through its event loop
  EXPECT_EQ(window->ListItems().Count(), 2);
  EXPECT_TRUE(told.contains(QString::fromStdString(file))) << told.toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("理由: 履歴のデータベースではありません。")))
      << told.toStdString();
  // The new history works, and nothing more is told.
  window->flv->AllClear();
  PickAndAdd(root);
  Settle();
  EXPECT_EQ(Change(root), "0");
  EXPECT_EQ(fixtures::PendingModalAnswers(), 0);
}

}  // namespace
}  // namespace frmmaintest
