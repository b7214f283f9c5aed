// SPDX-License-Identifier: GPL-3.0-or-later
// Windows only: folders whose names the system's full-path conversion and the shell would
// rewrite ("foo." and "bar " lose their ending, "..." its dots, "con" and "aux.txt" mean
// devices), beside the plain siblings they would be taken for. Each is reached through its
// exact long-path name: sized, its attributes changed, deleted, and only it changes; the
// Recycle Bin, which cannot name it, refuses it with the reason and moves nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fixtures/TempTree.h"
#include "platform/FileSystem.h"
#include "platform/FolderTrash.h"
#include "platform/text/Reasons.h"

namespace {

struct OddName {
  const char* name;
  const char* sibling;  // the folder the rewritten name would name
  const char* trashReason;
};

const OddName kOddNames[] = {
    {"foo.", "foo", platform::reasons::kNameShellWouldRewriteTrailing},
    {"bar ", "bar", platform::reasons::kNameShellWouldRewriteTrailing},
    {"...", "", platform::reasons::kNameShellWouldRewriteTrailing},  // the parent itself
    {"con", "", platform::reasons::kNameShellWouldRewriteDevice},
    {"aux.txt", "", platform::reasons::kNameShellWouldRewriteDevice},
    {"a\u00A0", "a", nullptr},  // a no-break space is no space to the shell: an ordinary name
};

std::string Describe(const std::vector<platform::FsError>& errors) {
  std::string text;
  for (const platform::FsError& error : errors) text += std::string(error.what()) + "\n";
  return text;
}

class ExactNames : public ::testing::Test {
 protected:
  fixtures::TempTree tree;
  std::unique_ptr<platform::FileSystem> fs = platform::CreateFileSystem();
  std::unique_ptr<platform::FolderTrash> trash = platform::CreateFolderTrash();

  // P holds the odd name with 7 bytes and its sibling with 1000; P itself one more file.
  void Make(const OddName& c) {
    tree.File(std::string("P/") + c.name + "/f", 7);
    if (*c.sibling != '\0') tree.File(std::string("P/") + c.sibling + "/g", 1000);
    tree.File("P/top", 20);
  }
  std::string Odd(const OddName& c) { return tree.Path(std::string("P/") + c.name); }
  bool SiblingIntact(const OddName& c) {
    if (*c.sibling == '\0')
      return fs->FolderExists(tree.Path("P")) && fs->FileExists(tree.Path("P/top"));
    return fs->FileExists(tree.Path(std::string("P/") + c.sibling + "/g"));
  }
};

TEST_F(ExactNames, SizedAndAttributeChangedAsThemselves) {
  for (const OddName& c : kOddNames) {
    SCOPED_TRACE(c.name);
    Make(c);
    EXPECT_EQ(fs->FolderSize(Odd(c)), 7);
    const platform::FolderIdentity listed = fs->ListedIdentityOf(Odd(c));
    ASSERT_TRUE(listed.known);
    EXPECT_FALSE(listed.Same(fs->ListedIdentityOf(tree.Path("P"))));
    fs->OpenListed(Odd(c), listed)->SetAttributes(platform::kAttrSystem);
    EXPECT_EQ(fs->GetAttributes(Odd(c)) & platform::kAttrSystem, platform::kAttrSystem);
    const std::string other =
        *c.sibling != '\0' ? tree.Path(std::string("P/") + c.sibling) : tree.Path("P");
    EXPECT_EQ(fs->GetAttributes(other) & platform::kAttrSystem, 0);
    fs->SetAttributes(Odd(c), 0);
    EXPECT_EQ(fs->GetAttributes(Odd(c)) & platform::kAttrSystem, 0);
  }
}

TEST_F(ExactNames, DeletedAsThemselvesOnly) {
  for (const OddName& c : kOddNames) {
    SCOPED_TRACE(c.name);
    Make(c);
    const platform::FolderIdentity listed = fs->ListedIdentityOf(Odd(c));
    const std::vector<platform::FsError> errors = fs->OpenListed(Odd(c), listed)->Delete();
    EXPECT_TRUE(errors.empty()) << Describe(errors);
    EXPECT_FALSE(fs->FolderExists(Odd(c)));
    EXPECT_TRUE(SiblingIntact(c));
  }
}

TEST_F(ExactNames, TheRecycleBinRefusesWhatTheShellWouldRewrite) {
  for (const OddName& c : kOddNames) {
    SCOPED_TRACE(c.name);
    Make(c);
    const platform::FolderIdentity listed = fs->ListedIdentityOf(Odd(c));
    if (c.trashReason == nullptr) {
      trash->MoveToTrash(Odd(c), listed);
      EXPECT_FALSE(fs->FolderExists(Odd(c)));
    } else {
      try {
        trash->MoveToTrash(Odd(c), listed);
        ADD_FAILURE() << "moved to the Recycle Bin";
      } catch (const platform::FsError& error) {
        EXPECT_EQ(error.Reason(), c.trashReason);
      }
      EXPECT_TRUE(fs->FileExists(Odd(c) + "\\f"));
    }
    EXPECT_TRUE(SiblingIntact(c));
  }
}

}  // namespace
