// SPDX-License-Identifier: GPL-3.0-or-later
// Windows only: the start of the store removes the temporary files that killed saves left
// beside the settings file. Windows names its temporaries with the process id and a count of
// tries, so an earlier process with this id could leave enough of them to use every try up.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "settings/SettingsStoreFixture.h"
#include "settings/SettingsTestSupport.h"

namespace {

using settings_test::kDefaultFile;
using settings_test::ReadBytes;
using settings_test::SettingsStore;
using settings_test::WriteBytes;

TEST_F(SettingsStore, TheFirstLoadRemovesTheLeftoversOfThisFileAndKeepsAFileStillOpen) {
  const std::string me = std::to_string(GetCurrentProcessId());
  WriteBytes(path, kDefaultFile);
  for (int attempt = 0; attempt <= 100; ++attempt)
    WriteBytes(path + "." + me + "." + std::to_string(attempt) + ".tmp", "left");
  const std::set<std::string> kept = {"quillmo.ini." + me + ".tmp", "other.ini." + me + ".1.tmp",
                                      "quillmo.ini." + me + ".1.tmp.bak",
                                      "quillmo.ini." + me + ".200.tmp"};
  for (const std::string& name : kept) WriteBytes(tree.Path(name), "left");
  // Open without sharing, as a save holds its temporary file while it writes.
  HANDLE writing = CreateFileA(tree.Path("quillmo.ini." + me + ".200.tmp").c_str(), GENERIC_WRITE,
                               0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(writing, INVALID_HANDLE_VALUE);

  store.LoadSettings();
  CloseHandle(writing);
  dialog.text3.text = "saved";
  store.SaveSettings();

  EXPECT_TRUE(failures.empty());
  EXPECT_NE(ReadBytes(path).find("\"noname\",\"saved\""), std::string::npos);
  const auto left = Leftovers();
  EXPECT_EQ(std::set<std::string>(left.begin(), left.end()), kept);
}

}  // namespace
