// SPDX-License-Identifier: GPL-3.0-or-later
// Moving the selected folders to the desktop's trash: the confirmation, the move of each
// folder into the trash of its volume with the record the desktop restores it from, the
// clean-up walk, and what is refused or fails. Real trees, the real trash of this desktop (a
// home trash of the test's own), the confirmation answered by ScriptedPrompts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "ScriptedPrompts.h"
#include "fixtures/OwnHome.h"
#include "fixtures/ScratchMount.h"
#include "platform/FolderTrash.h"
#include "platform/text/Reasons.h"

namespace enginetest {
namespace {

namespace stdfs = std::filesystem;

// The trash keeps its home in $XDG_DATA_HOME/Trash and decides by the home trash's file system
// whether a folder goes there; one home serves every test of the process, on the temporary
// folders' file system.
class TrashFolderTest : public EngineFixture {
 protected:
  static void SetUpTestSuite() { fixtures::OwnHome::Enter(); }
  static void TearDownTestSuite() { fixtures::OwnHome::Leave(); }

  TrashFolderTest() {
    view.SetPrompts(&prompts);
    view.SetTrash(trash.get());
  }

  static stdfs::path HomeTrash() { return fixtures::OwnHome::Trash(); }

  // The records of a trash folder: name in files/ -> the info file's keys and values.
  static std::map<std::string, std::map<std::string, std::string>> Records(
      const stdfs::path& trash) {
    std::map<std::string, std::map<std::string, std::string>> out;
    std::error_code ec;
    for (const auto& info : stdfs::directory_iterator(trash / "info", ec)) {
      std::ifstream in(info.path());
      std::string line;
      auto& record = out[info.path().stem().string()];
      while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq != std::string::npos)
          record[line.substr(0, eq)] = line.substr(eq + 1);
        else
          record[line] = "";
      }
    }
    return out;
  }

  // The Path value of a record as the bytes of the path it names.
  static std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '%' && i + 2 < text.size() &&
          std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
          std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
        out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        out += text[i];
      }
    }
    return out;
  }

  ScriptedPrompts prompts;
  std::unique_ptr<platform::FolderTrash> trash = platform::CreateFolderTrash();
};

TEST_F(TrashFolderTest, MovesTheSelectedFoldersIntoTheHomeTrashWithTheirRecords) {
  tree.File("keep/file", 3);
  tree.File("go/a/file", 5);
  tree.Dir("go/b");
  Entry("keep", false);
  Entry("go", true);
  Entry("go/a", false);
  prompts.confirmReplies = {Reply::Yes};

  view.TrashFolder();

  EXPECT_EQ(prompts.trashConfirmations, 1);
  EXPECT_EQ(prompts.confirmCounts, std::vector<double>{1});
  EXPECT_TRUE(prompts.questions.empty());
  EXPECT_TRUE(prompts.reports.empty());
  EXPECT_EQ(Entries(), std::vector<std::string>{"keep"});  // go/a went with its parent
  EXPECT_EQ(applied, 1);
  EXPECT_FALSE(stdfs::exists(tree.Path("go")));
  EXPECT_TRUE(stdfs::exists(tree.Path("keep/file")));

  // The folder, whole, under files/, and beside it the record the desktop restores it from:
  // the original full path, escaped, and the local time of the move.
  EXPECT_EQ(stdfs::file_size(HomeTrash() / "files/go/a/file"), 5u);
  EXPECT_TRUE(stdfs::is_directory(HomeTrash() / "files/go/b"));
  const auto records = Records(HomeTrash());
  ASSERT_EQ(records.count("go"), 1u);
  const auto& record = records.at("go");
  EXPECT_EQ(record.count("[Trash Info]"), 1u);
  EXPECT_EQ(Unescape(record.at("Path")), tree.Path("go"));
  EXPECT_TRUE(
      std::regex_match(record.at("DeletionDate"), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)")))
      << record.at("DeletionDate");
}

TEST_F(TrashFolderTest, OddNamesAreRecordedEscapedAndRestoreToTheSameName) {
  // Blanks, a percent sign, Japanese, and bytes that are no UTF-8 at all.
  const std::string name = std::string("a b%25 日本 ") + "\xff\xfe";
  tree.File(name + "/inside", 7);
  Entry(name, true);
  prompts.confirmReplies = {Reply::Yes};

  view.TrashFolder();

  ASSERT_TRUE(prompts.reports.empty());
  EXPECT_FALSE(stdfs::exists(stdfs::symlink_status(tree.Path(name))));
  std::string path;
  std::string stored;
  for (const auto& [file, record] : Records(HomeTrash())) {
    if (Unescape(record.at("Path")) == tree.Path(name)) {
      path = record.at("Path");
      stored = file;
    }
  }
  ASSERT_FALSE(path.empty()) << "no record names the folder";
  // Only unreserved characters and "/" stand as they are; everything else is %XX.
  EXPECT_TRUE(std::regex_match(path, std::regex(R"([A-Za-z0-9/._~%-]*)"))) << path;
  EXPECT_NE(path.find("%20"), std::string::npos);
  EXPECT_NE(path.find("%2525"), std::string::npos);
  EXPECT_NE(path.find("%E6%97%A5"), std::string::npos);
  EXPECT_NE(path.find("%FF%FE"), std::string::npos);

  // Restoring is moving files/<name> back to the recorded path.
  stdfs::rename(HomeTrash() / "files" / stored, Unescape(path));
  EXPECT_EQ(stdfs::file_size(tree.Path(name + "/inside")), 7u);
}

TEST_F(TrashFolderTest, ReadOnlyAndSystemTreesMoveWholeWithoutQuestions) {
  tree.File("locked/inner/file", 4);
  tree.SetDosAttrib("locked", "0x4");
  tree.Chmod("locked/inner", 0555);
  tree.Chmod("locked", 0555);
  Entry("locked", true);
  prompts.confirmReplies = {Reply::Yes};

  view.TrashFolder();

  EXPECT_TRUE(prompts.questions.empty());  // ScriptedPrompts fails the test on any question
  EXPECT_TRUE(prompts.reports.empty());
  EXPECT_TRUE(Entries().empty());
  EXPECT_EQ(stdfs::file_size(HomeTrash() / "files/locked/inner/file"), 4u);
}

TEST_F(TrashFolderTest, NoOrAClosedConfirmationMovesNothing) {
  for (Reply reply : {Reply::No, Reply::Close}) {
    tree.Dir("stay");
    list.Clear();
    Entry("stay", true);
    applied = 0;
    prompts.confirmReplies = {reply};

    view.TrashFolder();

    EXPECT_TRUE(stdfs::exists(tree.Path("stay")));
    EXPECT_EQ(Entries(), std::vector<std::string>{"stay*"});
    EXPECT_EQ(applied, 0);
  }
  EXPECT_FALSE(stdfs::exists(HomeTrash() / "files/stay"));
}

TEST_F(TrashFolderTest, AnEmptyListAsksNothing) {
  view.TrashFolder();
  EXPECT_EQ(prompts.trashConfirmations, 0);
  EXPECT_EQ(applied, 0);
}

TEST_F(TrashFolderTest, ALinkEntryMovesTheLinkAndLeavesItsFolder) {
  tree.File("target/file", 2);
  tree.Link("link", tree.Path("target"));
  Entry("link", true);
  prompts.confirmReplies = {Reply::Yes};

  view.TrashFolder();

  // The report tells that only the link went, naming the entry.
  ASSERT_EQ(prompts.reports.size(), 1u);
  ASSERT_EQ(prompts.reports[0].size(), 1u);
  EXPECT_TRUE(prompts.reports[0][0].notice);
  EXPECT_EQ(prompts.reports[0][0].folder, tree.Path("link"));
  EXPECT_NE(prompts.reports[0][0].reason.find("リンク先のフォルダは移動せずに残っています"),
            std::string::npos);
  EXPECT_TRUE(Entries().empty());
  EXPECT_FALSE(stdfs::exists(stdfs::symlink_status(tree.Path("link"))));
  EXPECT_TRUE(stdfs::is_symlink(stdfs::symlink_status(HomeTrash() / "files/link")));
  EXPECT_EQ(stdfs::file_size(tree.Path("target/file")), 2u);
}

// The trash itself, here a link to it in the list, is reported with the reason
// and stays in the list and on the disk; the other chosen folders go.
TEST_F(TrashFolderTest, TheTrashItselfIsReportedAndStays) {
  stdfs::create_directories(HomeTrash() / "files");
  tree.Link("to-trash", HomeTrash().string());
  tree.Dir("go-too");
  Entry("to-trash", true);
  Entry("go-too", true);
  prompts.confirmReplies = {Reply::Yes};

  view.TrashFolder();

  ASSERT_EQ(prompts.reports.size(), 1u);
  ASSERT_EQ(prompts.reports[0].size(), 1u);
  EXPECT_EQ(prompts.reports[0][0].folder, tree.Path("to-trash"));
  EXPECT_EQ(prompts.reports[0][0].reason, platform::reasons::kTrashItselfNotTrashed);
  EXPECT_FALSE(prompts.reports[0][0].notice);
  EXPECT_EQ(Entries(), std::vector<std::string>{"to-trash*"});
  EXPECT_TRUE(stdfs::is_symlink(stdfs::symlink_status(tree.Path("to-trash"))));
  EXPECT_TRUE(stdfs::is_directory(HomeTrash() / "files/go-too"));
}

// A folder on another file system goes to that volume's own trash or, where the volume has
// none the desktop may use, stays where it is and is reported: it is never deleted instead. A
// drive's own entry is refused, as deletion refuses it.
TEST_F(TrashFolderTest, OtherVolumesUseTheirOwnTrashOrKeepTheFolder) {
  SKIP_UNLESS_ROOT();
  tree.Dir("volume");
  fixtures::ScratchMount mount(tree.Path("volume"), "tmpfs");
  tree.File("volume/far/file", 6);
  Entry("volume", true);
  Entry("volume/far", true);
  prompts.confirmReplies = {Reply::Yes};

  view.TrashFolder();

  ASSERT_EQ(prompts.reports.size(), 1u);
  std::vector<std::string> refused;
  for (const auto& failure : prompts.reports[0]) refused.push_back(Rel(failure.folder));
  const bool farReported = std::find(refused.begin(), refused.end(), "volume/far") != refused.end();
  EXPECT_NE(std::find(refused.begin(), refused.end(), "volume"), refused.end());
  EXPECT_TRUE(stdfs::is_directory(tree.Path("volume")));
  if (farReported) {
    EXPECT_EQ(stdfs::file_size(tree.Path("volume/far/file")), 6u);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"volume*", "volume/far*"}));
  } else {
    const std::string volumeTrash = tree.Path("volume/.Trash-" + std::to_string(::getuid()));
    EXPECT_EQ(stdfs::file_size(volumeTrash + "/files/far/file"), 6u);
    EXPECT_EQ(Entries(), std::vector<std::string>{"volume*"});
  }
  EXPECT_FALSE(stdfs::exists(HomeTrash() / "files/far"));
}

}  // namespace
}  // namespace enginetest
