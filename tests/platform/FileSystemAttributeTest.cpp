// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "fixtures/NoPermissionOverride.h"
#include "fixtures/ScratchMount.h"
#include "fixtures/TempTree.h"
#include "platform/FileSystem.h"

namespace {

using fixtures::TempTree;
using platform::FsError;
using platform::kAttrHidden;
using platform::kAttrReadOnly;
using platform::kAttrSystem;

// Samba's own record: the hex text, a NUL, then a binary structure.
const std::string kSambaRecord("0x20\0\x04\x00\x04\x00\x00\x00\x20\x00\x00\x00", 16);

// Each test gets its own folder tree and its own FileSystem. State is planted through `tree` and
// read back through `fs`, or changed through `fs` and checked through `tree` and Mode(), so one
// side never vouches for itself.
class FileSystemAttributes : public ::testing::Test {
 protected:
  // Follows links, since it uses stat rather than lstat. If stat fails, the expectation is
  // recorded and the zeroed struct makes the result 0.
  unsigned Mode(const std::string& relative) {
    struct stat st {};
    EXPECT_EQ(::stat(tree.Path(relative).c_str(), &st), 0);
    return st.st_mode & 07777;
  }

  TempTree tree;
  std::unique_ptr<platform::FileSystem> fs = platform::CreateFileSystem();
};

// Each row plants one state and names the exact word expected. "0x2A", for example, must come back
// as 0x28 plus the hidden bit 0x2, so bits without a name here pass through unchanged, while a
// stored 0x1 is dropped.
TEST_F(FileSystemAttributes, TheWordIsReadFromThePermissionBitsTheNameAndDosAttrib) {
  const struct {
    const char* name;
    unsigned mode;
    std::string dosAttrib;
    int word;
  } cases[] = {
      {"plain", 0755, "", 0},
      {"readonly", 0555, "", kAttrReadOnly},
      {"group-writable", 0575, "", 0},  // any write bit makes it writable
      {"hidden", 0755, "0x2", kAttrHidden},
      {"system", 0755, "0x4", kAttrSystem},
      {"all", 0555, "0x6", kAttrReadOnly | kAttrHidden | kAttrSystem},
      {"archive", 0755, "0x22", 0x20 | kAttrHidden},
      {"upper-hex", 0755, "0x2A", 0x28 | kAttrHidden},
      {"stored-readonly", 0755, "0x1", 0},  // the permission bits decide read-only
      {".dot", 0755, "", kAttrHidden},
      {"samba", 0755, kSambaRecord, 0x20},
      {"garbage", 0755, "hidden", 0},
  };
  for (const auto& c : cases) {
    tree.Dir(c.name);
    tree.SetDosAttrib(c.name, c.dosAttrib);
    // The mode goes on last: with 0555 already set, an ordinary user could no longer write the
    // attribute.
    tree.Chmod(c.name, c.mode);
    EXPECT_EQ(fs->GetFolder(tree.Path(c.name)).Attributes(), c.word) << c.name;
  }
}

// A filter that asks for some bits only may be answered with less work, but never with other
// bits or other failures than the whole word's: for every kind of folder, and for a path that
// is no folder, a link to one, or a folder that cannot be read.
TEST_F(FileSystemAttributes, TheBitsAskedForAreTheWholeWordsOnesAndFailAlike) {
  const struct {
    const char* name;
    unsigned mode;
    std::string dosAttrib;
  } folders[] = {{"plain", 0755, ""},           {"system", 0755, "0x4"},     {"all", 0555, "0x6"},
                 {"samba", 0755, kSambaRecord}, {"garbage", 0755, "hidden"}, {".dot", 0755, "0x4"}};
  for (const auto& c : folders) {
    tree.Dir(c.name);
    tree.SetDosAttrib(c.name, c.dosAttrib);
    tree.Chmod(c.name, c.mode);
  }
  tree.Link("link-to-system", tree.Path("system"));
  tree.File("file", 1);
  tree.Link("link-to-file", tree.Path("file"));
  tree.Link("link-to-nothing", tree.Path("nothing"));
  tree.Dir("locked");
  tree.Chmod("locked", 0);
  // Made only after the setup, and alive until the test ends, so every read below meets real
  // permission checks. As root, "locked" would otherwise be readable.
  fixtures::NoPermissionOverride noOverride;
  fixtures::ExpectPermissionsEnforced();

  for (const char* name : {"plain", "system", "all", "samba", "garbage", ".dot", "link-to-system",
                           "file", "link-to-file", "link-to-nothing", "missing", "locked"}) {
    const std::string path = tree.Path(name);
    // Built outside any try block, so even for "missing" the constructor must not throw; the
    // failure has to come from Attributes().
    const platform::Folder folder(*fs, path);
    // The whole word's answer is the reference: either `word` is set and `failure` stays empty, or
    // `word` stays -1 and `failure` holds code, path and reason.
    int word = -1;
    std::string failure;
    try {
      word = fs->GetAttributes(path);
    } catch (const FsError& error) {
      failure = std::to_string(error.Code()) + " " + error.Path() + " " + error.Reason();
    }
    for (int wanted : {kAttrHidden, kAttrSystem, kAttrHidden | kAttrSystem, kAttrReadOnly}) {
      try {
        // Both sides are masked, so an answer may carry bits nobody asked for; only the wanted
        // ones must agree.
        EXPECT_EQ(folder.Attributes(wanted) & wanted, word & wanted) << name << " " << wanted;
        // Catches a partial read that succeeds where the whole read failed. The opposite case
        // lands in the catch below, where a non-empty text is compared with an empty one.
        EXPECT_EQ(failure, "") << name << " " << wanted;
      } catch (const FsError& error) {
        EXPECT_EQ(std::to_string(error.Code()) + " " + error.Path() + " " + error.Reason(), failure)
            << name << " " << wanted;
      }
    }
  }
  // Mode 0 would stop anyone without the override from listing the folder, so it gets its bits
  // back before later use of the tree.
  tree.Chmod("locked", 0755);
}

// The mask is the complete new word, not a change to the old one: "0x6" written with the system
// bit alone ends as "0x4". Read-only clears every write bit (0775 becomes 0555), but dropping it
// returns only the owner's, so 0555 becomes 0755 and 0500 becomes 0700.
TEST_F(FileSystemAttributes, WritingStoresEachBitAndKeepsTheOthers) {
  const struct {
    const char* name;
    unsigned mode;
    std::string dosAttrib;
    int mask;
    unsigned wantMode;
    std::string wantDosAttrib;
  } cases[] = {
      {"add-hidden", 0755, "", kAttrHidden, 0755, "0x2"},
      {"add-system", 0755, "", kAttrSystem, 0755, "0x4"},
      {"add-both", 0755, "", kAttrHidden | kAttrSystem, 0755, "0x6"},
      {"drop-hidden", 0755, "0x6", kAttrSystem, 0755, "0x4"},
      {"drop-both", 0755, "0x6", 0, 0755, ""},  // removed when nothing is left
      {"keep-archive", 0755, "0x22", 0x20, 0755, "0x20"},
      {"add-to-archive", 0755, "0x20", 0x20 | kAttrSystem, 0755, "0x24"},
      {"add-readonly", 0775, "", kAttrReadOnly, 0555, ""},
      {"drop-readonly", 0555, "", 0, 0755, ""},
      {"drop-readonly-owner-only", 0500, "", 0, 0700, ""},
      {"readonly-and-hidden", 0755, "", kAttrReadOnly | kAttrHidden, 0555, "0x2"},
      {"unchanged", 0755, "0X6", kAttrHidden | kAttrSystem, 0755, "0X6"},  // nothing written
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tree.Dir(c.name);
    tree.SetDosAttrib(c.name, c.dosAttrib);
    tree.Chmod(c.name, c.mode);
    platform::Folder folder = fs->GetFolder(tree.Path(c.name));
    folder.SetAttributes(c.mask);
    EXPECT_EQ(Mode(c.name), c.wantMode);
    EXPECT_EQ(tree.DosAttrib(c.name), c.wantDosAttrib);
    // Asks the same Folder object that did the writing, so a word it kept from before the change
    // would show up here.
    EXPECT_EQ(folder.Attributes(), c.mask);
  }
}

// Without the override, writing an extended attribute needs write permission on the
// folder, which a read-only folder does not give even its owner.
TEST_F(FileSystemAttributes, AReadOnlyFolderOfOurOwnCanBeHidden) {
  tree.Dir("ro");
  tree.Chmod("ro", 0555);
  fixtures::NoPermissionOverride noOverride;
  fixtures::ExpectPermissionsEnforced();
  fs->SetAttributes(tree.Path("ro"), kAttrReadOnly | kAttrHidden);
  EXPECT_EQ(tree.DosAttrib("ro"), "0x2");
  // Any write permission given for the sake of storing the attribute must be gone again
  // afterwards.
  EXPECT_EQ(Mode("ro"), 0555u);
}

TEST_F(FileSystemAttributes, ARecordInAnotherFormIsNeverOverwritten) {
  // The explicit length 4 keeps the trailing NUL in the last record; without it the string would
  // be a plain "0x2", which may be rewritten.
  for (const std::string& record : {kSambaRecord, std::string("hidden"), std::string("0x2\0", 4)}) {
    SCOPED_TRACE(record);
    tree.Dir("foreign");
    tree.SetDosAttrib("foreign", record);
    int word = fs->GetAttributes(tree.Path("foreign"));
    for (int bit : {kAttrHidden, kAttrSystem}) {
      try {
        // The XOR flips the bit whichever way it stands, so each call asks for a real change. With
        // the Samba record the word is 0x20, and flipping hidden asks for 0x22.
        fs->SetAttributes(tree.Path("foreign"), word ^ bit);
        ADD_FAILURE() << "changed bit " << bit;
      } catch (const FsError& error) {
        EXPECT_EQ(error.Path(), tree.Path("foreign"));
        EXPECT_NE(error.Reason().find("user.DOSATTRIB"), std::string::npos) << error.Reason();
      }
      // Compares all the bytes, including those after a NUL, after each refusal.
      EXPECT_EQ(tree.DosAttrib("foreign"), record);
    }
    // The read-only bit lives in the permission bits and can still change.
    fs->SetAttributes(tree.Path("foreign"), word | kAttrReadOnly);
    EXPECT_EQ(Mode("foreign"), 0555u);
    EXPECT_EQ(tree.DosAttrib("foreign"), record);
    // The folder is removed at the end of each round, so the next record starts on a new one.
    tree.Chmod("foreign", 0755);
    ::rmdir(tree.Path("foreign").c_str());
  }
}

TEST_F(FileSystemAttributes, ADotFolderStaysHidden) {
  tree.Dir(".cache");
  const std::string path = tree.Path(".cache");
  int word = fs->GetAttributes(path);
  // With no attribute stored, the hidden bit can only come from the leading dot.
  ASSERT_EQ(word, kAttrHidden);
  try {
    fs->SetAttributes(path, word & ~kAttrHidden);
    ADD_FAILURE() << "hidden bit removed";
  } catch (const FsError& error) {
    EXPECT_EQ(error.Path(), path);
    EXPECT_NE(error.Reason().find("「.」で始まる"), std::string::npos) << error.Reason();
  }
  EXPECT_EQ(tree.DosAttrib(".cache"), "");
  // The name hides it already; the system bit alone is stored.
  fs->SetAttributes(path, word | kAttrSystem);
  // "0x4" and not "0x6": the requested word contains hidden too, but that part is left to the
  // name. The read below joins the two sources again.
  EXPECT_EQ(tree.DosAttrib(".cache"), "0x4");
  EXPECT_EQ(fs->GetAttributes(path), kAttrHidden | kAttrSystem);
}

TEST_F(FileSystemAttributes, AFileSystemWithoutExtendedAttributesRefusesHiddenAndSystem) {
  SKIP_UNLESS_ROOT();
  tree.Dir("ram");
  // Mounted before the folders inside are made, because anything created earlier would be covered
  // by the mount.
  fixtures::ScratchMount ramfs(tree.Path("ram"), "ramfs");  // ramfs keeps no extended attributes
  tree.Dir("ram/folder");
  tree.Dir("ram/.dot");
  const std::string path = tree.Path("ram/folder");
  EXPECT_EQ(fs->GetAttributes(path), 0);
  EXPECT_EQ(fs->GetAttributes(tree.Path("ram/.dot")), kAttrHidden);
  for (int mask : {kAttrHidden, kAttrSystem}) {
    try {
      fs->SetAttributes(path, mask);
      ADD_FAILURE() << mask;
    } catch (const FsError& error) {
      EXPECT_EQ(error.Code(), ENOTSUP);
      EXPECT_NE(error.Reason().find("拡張属性"), std::string::npos) << error.Reason();
    }
  }
  // Read-only needs nothing but the permission bits, so it works even here.
  fs->SetAttributes(path, kAttrReadOnly);
  EXPECT_EQ(fs->GetAttributes(path), kAttrReadOnly);
}

TEST_F(FileSystemAttributes, AChangeTheSystemRefusesCarriesItsReason) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
  tree.Dir("theirs");
  // Must come before the override is given up, since handing a folder to another user takes root's
  // privilege.
  ASSERT_EQ(::chown(tree.Path("theirs").c_str(), 65534, 65534), 0);
  fixtures::NoPermissionOverride noOverride;
  fixtures::ExpectPermissionsEnforced();
  const struct {
    int mask;
    int code;
  } cases[] = {{kAttrReadOnly, EPERM}, {kAttrHidden, EACCES}};
  for (const auto& c : cases) {
    try {
      fs->SetAttributes(tree.Path("theirs"), c.mask);
      ADD_FAILURE() << c.mask;
    } catch (const FsError& error) {
      EXPECT_EQ(error.Path(), tree.Path("theirs"));
      EXPECT_EQ(error.Code(), c.code);
    }
  }
  // A refused change must leave no record behind.
  EXPECT_EQ(tree.DosAttrib("theirs"), "");
}

TEST_F(FileSystemAttributes, AMissingFolderHasNoAttributes) {
  EXPECT_THROW(fs->GetAttributes(tree.Path("missing")), FsError);
  // Writing to a missing path has to fail as reading does, not pass silently.
  EXPECT_THROW(fs->SetAttributes(tree.Path("missing"), kAttrHidden), FsError);
}

}  // namespace
