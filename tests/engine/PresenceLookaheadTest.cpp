// SPDX-License-Identifier: GPL-3.0-or-later
// The looks a walk has made ahead on helper threads, on a real tree: used while nothing can have
// changed since (no events, few folders passed), made again by the walk otherwise.
#include "engine/PresenceLookahead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/TempTree.h"
#include "platform/FileSystem.h"

namespace enginetest {
namespace {

using engine::PresenceLookahead;
using Ticket = PresenceLookahead::Ticket;

class PresenceLookaheadTest : public ::testing::Test {
 protected:
  PresenceLookaheadTest() {
    for (int i = 0; i < 10; ++i) tree.Dir("R/f" + std::to_string(i));
    folders = fs->GetFolder(tree.Path("R")).SubFolders();
  }
  const std::string& Path(int i) const { return folders[static_cast<std::size_t>(i)].Path(); }
  // Waits (a few seconds at most) for the helpers to answer every ticket asked for.
  static void WaitForAnswers(const PresenceLookahead& lookahead,
                             const std::vector<Ticket>& tickets) {
    for (int round = 0; round < 5000; ++round) {
      bool all = true;
      for (Ticket t : tickets)
        all = all && (t == PresenceLookahead::kNoTicket || lookahead.Answered(t));
      if (all) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    FAIL() << "the helpers did not answer";
  }

  fixtures::TempTree tree;
  std::unique_ptr<platform::FileSystem> fs = platform::CreateFileSystem();
  std::vector<platform::Folder> folders;
};

TEST_F(PresenceLookaheadTest, ALookMadeAheadIsUsedOnlyUntilEventsOrTooManyFolders) {
  PresenceLookahead lookahead(*fs, 2);
  std::vector<Ticket> tickets;
  // Folder 0 and the next kAhead are asked for.
  EXPECT_NE(lookahead.TicketFor(folders, tickets, 0), PresenceLookahead::kNoTicket);
  ASSERT_EQ(tickets.size(), folders.size());
  for (std::size_t j = 0; j <= PresenceLookahead::kAhead; ++j)
    EXPECT_NE(tickets[j], PresenceLookahead::kNoTicket) << j;
  EXPECT_EQ(tickets[9], PresenceLookahead::kNoTicket);
  WaitForAnswers(lookahead, tickets);
  EXPECT_TRUE(lookahead.Resolve(tickets[0], Path(0)).known);
  EXPECT_EQ(lookahead.UsedAhead(), 1u);

  for (int i : {1, 2, 3}) std::filesystem::remove(Path(i));
  // Nothing happened since the looks began: they stand (as a look made at the moment of
  // listing would, had the folder gone right after it).
  EXPECT_TRUE(lookahead.Resolve(tickets[1], Path(1)).known);
  const platform::FolderIdentity fourth = lookahead.Resolve(tickets[4], Path(4));
  EXPECT_TRUE(fourth.known);
  EXPECT_TRUE(fourth.Same(fs->ListedIdentityOf(Path(4))));
  EXPECT_EQ(lookahead.UsedAhead(), 3u);

  // Too many folders passed since: looked for again, and found gone.
  for (std::uint64_t i = 0; i <= PresenceLookahead::kFresh; ++i) lookahead.Passed();
  EXPECT_FALSE(lookahead.Resolve(tickets[2], Path(2)).known);
  // A fresh ask after the passing stands again; then events may have run: looked for again.
  tickets[3] = PresenceLookahead::kNoTicket;
  lookahead.TicketFor(folders, tickets, 2);
  WaitForAnswers(lookahead, {tickets[3]});
  lookahead.EventsMayHaveRun();
  EXPECT_FALSE(lookahead.Resolve(tickets[3], Path(3)).known);
  const platform::FolderIdentity fifth = lookahead.Resolve(tickets[5], Path(5));
  EXPECT_TRUE(fifth.Same(fs->ListedIdentityOf(Path(5))));
  EXPECT_EQ(lookahead.UsedAhead(), 3u);
}

// A level's first folders asked for before the level is entered are the level's first
// tickets; a look is used only for the path it was made of.
TEST_F(PresenceLookaheadTest, LooksAskedBeforeTheLevelServeItAndOnlyTheirOwnPaths) {
  PresenceLookahead lookahead(*fs, 2);
  std::vector<Ticket> tickets = lookahead.AskAhead({Path(0), Path(1), Path(2)});
  ASSERT_EQ(tickets.size(), 3u);
  const Ticket first = tickets[0];
  EXPECT_EQ(lookahead.TicketFor(folders, tickets, 0), first);
  ASSERT_EQ(tickets.size(), folders.size());
  WaitForAnswers(lookahead, tickets);
  EXPECT_TRUE(lookahead.Resolve(first, Path(0)).Same(fs->ListedIdentityOf(Path(0))));
  EXPECT_EQ(lookahead.UsedAhead(), 1u);
  // Folder 1's look taken for folder 2 (a level whose folders changed since they were asked
  // for): folder 2 is looked for itself.
  EXPECT_TRUE(lookahead.Resolve(tickets[1], Path(2)).Same(fs->ListedIdentityOf(Path(2))));
  EXPECT_EQ(lookahead.UsedAhead(), 1u);
}

TEST_F(PresenceLookaheadTest, WithoutHelpersEveryLookIsTheWalks) {
  PresenceLookahead lookahead(*fs, 0);
  std::vector<Ticket> tickets;
  for (std::size_t k = 0; k < folders.size(); ++k) {
    const Ticket ticket = lookahead.TicketFor(folders, tickets, k);
    EXPECT_EQ(ticket, PresenceLookahead::kNoTicket);
    if (k == 4) std::filesystem::remove(Path(5));
    EXPECT_EQ(lookahead.Resolve(ticket, Path(static_cast<int>(k))).known, k != 5) << k;
  }
  EXPECT_EQ(lookahead.UsedAhead(), 0u);
}

}  // namespace
}  // namespace enginetest
