// SPDX-License-Identifier: GPL-3.0-or-later
// Windows only: the Windows service acts only on what it was given and tells the truth about
// it. A settings file survives every documented failure of its replacement; a removal the
// system claimed and did not do is reported; a chain far deeper than a thread's stack could
// walk by recursion is deleted; the attribute bits beyond read-only, hidden and system
// survive a change; a listed folder whose ancestor was replaced by a link to another place
// is refused, and nothing there is touched.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "fixtures/TempTree.h"
#include "fixtures/win32/WineHost.h"
#include "platform/FileAccess.h"
#include "platform/FileSystem.h"
#include "platform/FolderTrash.h"
#include "platform/os/win32/FileReplace.h"
#include "platform/os/win32/WideText.h"
#include "platform/os/win32/Win32FileSystem.h"
#include "platform/os/win32/WinPath.h"
#include "platform/text/Reasons.h"

namespace {

using platform::win32::ExtendedPath;

std::string Describe(const std::vector<platform::FsError>& errors) {
  std::string text;
  for (const platform::FsError& error : errors) text += std::string(error.what()) + "\n";
  return text;
}

std::string Contents(const std::string& path) {
  return platform::ReadFileIfExists(path).value_or("(no file)");
}

// The names in a folder, sorted, one a line.
std::string Names(const std::string& folder) {
  std::string names;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((ExtendedPath(folder) + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return "?";
  std::vector<std::string> all;
  do {
    std::wstring name = data.cFileName;
    if (name != L"." && name != L"..") all.push_back(platform::win32::Narrow(name));
  } while (FindNextFileW(find, &data));
  FindClose(find);
  std::sort(all.begin(), all.end());
  for (const std::string& name : all) names += name + "\n";
  return names;
}

// What a failing ReplaceFileW leaves, for each documented error: with a backup name given,
// 1175 and 1176 leave both files under their names, 1177 has moved the old file to the
// backup name, and any other error has moved nothing.
DWORD injectedError = 0;
int FailingReplace(const wchar_t* replaced, const wchar_t*, const wchar_t* backup) {
  if (injectedError == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) MoveFileW(replaced, backup);
  SetLastError(injectedError);
  return 0;
}

class WindowsSafety : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::win32::SetReplaceFileForTests(nullptr);
    platform::win32::SetAfterMarkForDeletionHook(nullptr);
  }
  fixtures::TempTree tree;
  std::unique_ptr<platform::FileSystem> fs = platform::CreateFileSystem();
};

TEST_F(WindowsSafety, TheSettingsFileSurvivesEveryFailureOfItsReplacement) {
  const std::string file = tree.Path("S/quillmo.ini");
  tree.Dir("S");
  platform::ReplaceFileContents(file, "old");
  platform::win32::SetReplaceFileForTests(&FailingReplace);
  for (DWORD error :
       {DWORD{ERROR_UNABLE_TO_REMOVE_REPLACED}, DWORD{ERROR_UNABLE_TO_MOVE_REPLACEMENT},
        DWORD{ERROR_UNABLE_TO_MOVE_REPLACEMENT_2}, DWORD{ERROR_SHARING_VIOLATION},
        DWORD{ERROR_ACCESS_DENIED}}) {
    SCOPED_TRACE(error);
    injectedError = error;
    EXPECT_THROW(platform::ReplaceFileContents(file, "new"), platform::FsError);
    EXPECT_EQ(Contents(file), "old");
    EXPECT_EQ(Names(tree.Path("S")), "quillmo.ini\n");  // neither temporary nor backup left
  }
  platform::win32::SetReplaceFileForTests(nullptr);
  platform::ReplaceFileContents(file, "new");
  EXPECT_EQ(Contents(file), "new");
  EXPECT_EQ(Names(tree.Path("S")), "quillmo.ini\n");
}

// Puts a file into the folder just marked for deletion, from the Unix side, as another
// program could: the system's removal at the close then fails without a word.
void FillMarkedFolder(const std::wstring& longPath) {
  if (longPath.size() < 6 || longPath.substr(longPath.size() - 6) != L"\\stays") return;
  fixtures::RunUnix(
      "touch " + fixtures::ShellQuoted(
                     fixtures::UnixPathOf(platform::win32::Narrow(longPath.substr(4))) + "/late"));
}

TEST_F(WindowsSafety, ARemovalClaimedButNotDoneIsReported) {
  if (!fixtures::RunningUnderWine()) GTEST_SKIP() << "fills the folder from the Unix side";
  tree.File("R/stays/f", 1);
  tree.File("R/goes/g", 1);
  platform::win32::SetAfterMarkForDeletionHook(&FillMarkedFolder);
  const std::vector<platform::FsError> errors = fs->DeleteFolder(tree.Path("R"));
  ASSERT_EQ(errors.size(), 1u) << Describe(errors);
  EXPECT_EQ(tree.Rel(errors[0].Path()), "R/stays");
  EXPECT_TRUE(fs->FileExists(tree.Path("R/stays/late")));
  EXPECT_FALSE(fs->FolderExists(tree.Path("R/goes")));
}

TEST_F(WindowsSafety, AChainDeeperThanTheStackCouldRecurseIsDeleted) {
  // A recursive walk took about 450 bytes of stack a level: a thread of 64 KiB held some 140
  // levels of it. (Under Wine every open walks the whole path again, so a deeper chain only
  // costs time here; the walk itself keeps its stack on the heap at any depth.)
  std::string chain = "R";
  for (int i = 0; i < 250; ++i) chain += "/d";
  tree.File(chain + "/f", 3);
  struct Job {
    const platform::FileSystem* fs;
    std::string path;
    std::vector<platform::FsError> errors;
  } job{fs.get(), tree.Path("R"), {}};
  HANDLE thread = CreateThread(
      nullptr, 64 * 1024,
      [](void* data) -> DWORD {
        auto* j = static_cast<Job*>(data);
        j->errors = j->fs->DeleteFolder(j->path);
        return 0;
      },
      &job, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  ASSERT_NE(thread, nullptr);
  WaitForSingleObject(thread, INFINITE);
  DWORD code = 1;
  GetExitCodeThread(thread, &code);
  CloseHandle(thread);
  EXPECT_EQ(code, 0u);
  EXPECT_TRUE(job.errors.empty()) << Describe(job.errors).substr(0, 500);
  EXPECT_FALSE(fs->FolderExists(tree.Path("R")));
}

TEST_F(WindowsSafety, BitsBeyondTheThreeSurviveAChange) {
  const std::string folder = tree.Dir("A");
  const std::wstring wide = ExtendedPath(folder);
  ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN));
  const DWORD kept = GetFileAttributesW(wide.c_str()) & FILE_ATTRIBUTE_ARCHIVE;
  if (kept == 0) GTEST_SKIP() << "this file system keeps no archive bit on folders";
  fs->OpenListed(folder, fs->ListedIdentityOf(folder))->SetAttributes(platform::kAttrSystem);
  EXPECT_EQ(GetFileAttributesW(wide.c_str()) &
                (FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
            DWORD{FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_SYSTEM});
}

TEST_F(WindowsSafety, AListedFolderReachedThroughAReplacedAncestorIsLeftAloneAndSoIsTheOutside) {
  if (!fixtures::RunningUnderWine()) GTEST_SKIP() << "links from the Unix side";
  tree.File("R/a/f", 1);
  tree.File("outside/a/g", 2);
  const std::string listedPath = tree.Path("R/a");
  const platform::FolderIdentity listed = fs->ListedIdentityOf(listedPath);
  ASSERT_TRUE(
      MoveFileW(ExtendedPath(tree.Path("R")).c_str(), ExtendedPath(tree.Path("R.old")).c_str()));
  tree.Link("R", tree.Path("outside"));

  EXPECT_THROW(fs->OpenListed(listedPath, listed), platform::FsError);
  const std::vector<platform::FsError> errors = fs->DeleteFolder(listedPath, listed);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].Reason(), platform::reasons::kNotTheListedFolder);
  EXPECT_THROW(platform::CreateFolderTrash()->MoveToTrash(listedPath, listed), platform::FsError);
  EXPECT_TRUE(fs->FileExists(tree.Path("outside/a/g")));
  EXPECT_EQ(fs->GetAttributes(tree.Path("outside/a")), 0);
  EXPECT_TRUE(fs->FileExists(tree.Path("R.old/a/f")));
}

TEST_F(WindowsSafety, AnOpenedFolderIsChangedEvenAfterItsPathWasTaken) {
  // The folder is held by its handle: renamed and replaced after it was opened, the change
  // still reaches it, and the newcomer at its old path keeps its attributes.
  tree.Dir("F");
  const std::string path = tree.Path("F");
  auto folder = fs->OpenListed(path, fs->ListedIdentityOf(path));
  ASSERT_TRUE(MoveFileW(ExtendedPath(path).c_str(), ExtendedPath(tree.Path("moved")).c_str()));
  tree.Dir("F");
  folder->SetAttributes(platform::kAttrHidden);
  EXPECT_EQ(folder->Attributes(), platform::kAttrHidden);
  EXPECT_EQ(fs->GetAttributes(tree.Path("moved")), platform::kAttrHidden);
  EXPECT_EQ(fs->GetAttributes(path), 0);
}

}  // namespace

namespace {

TEST_F(WindowsSafety, WhatSurvivesADeletionKeepsItsReadOnlyAttribute) {
  if (!fixtures::RunningUnderWine()) GTEST_SKIP() << "links from the Unix side";
  // A link that leads elsewhere is left alone, so its folder survives, read-only as it was.
  tree.File("outside/f", 4);
  tree.File("R/ro/plain", 1);
  tree.Link("R/ro/to-file", tree.Path("outside/f"));
  tree.MakeReadOnly("R/ro");
  tree.File("R/gone/g", 1);
  tree.MakeReadOnly("R/gone");
  const std::vector<platform::FsError> errors = fs->DeleteFolder(tree.Path("R"));
  ASSERT_EQ(errors.size(), 1u) << Describe(errors);
  EXPECT_EQ(tree.Rel(errors[0].Path()), "R/ro/to-file");
  EXPECT_EQ(fs->GetAttributes(tree.Path("R/ro")), platform::kAttrReadOnly);
  EXPECT_FALSE(fs->FileExists(tree.Path("R/ro/plain")));
  EXPECT_FALSE(fs->FolderExists(tree.Path("R/gone")));
  EXPECT_TRUE(fs->FileExists(tree.Path("outside/f")));
}

}  // namespace
