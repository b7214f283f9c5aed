// SPDX-License-Identifier: GPL-3.0-or-later
// Windows only: the about dialog's registry lookup on the real registry. Values are put there
// with Windows' own reg.exe, as an installer or an administrator would.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/SystemInfoRegistry.h"
#include "platform/os/win32/WideText.h"

namespace {

// Runs reg.exe with the arguments and waits for it; its exit code.
DWORD Reg(const std::string& arguments) {
  std::wstring commandLine = L"reg.exe " + platform::win32::Widen(arguments);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;  // reg's chatter is not the test's output
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                      nullptr, nullptr, &startup, &process)) {
    return GetLastError() | 0x80000000u;
  }
  WaitForSingleObject(process.hProcess, 30000);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

// Each test has a key of its own: ctest runs them side by side.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override { Reg("delete \"HKLM\\" + root + "\" /f"); }
  void TearDown() override { Reg("delete \"HKLM\\" + root + "\" /f"); }

  const std::string root = std::string("SOFTWARE\\QuillmoTest-") +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::string key = root + "\\Shared Tools";
  const char* kTestKey = key.c_str();
};

TEST_F(Registry, GetKeyValueReadsAStringSetWithRegAdd) {
  // Japanese in the value: the W functions bring it back whole, whatever the code page.
  const std::string tool = "C:\\Program Files\\ツール\\msinfo32.exe";
  ASSERT_EQ(
      Reg("add \"HKLM\\" + std::string(kTestKey) + "\" /v PATH /t REG_SZ /d \"" + tool + "\" /f"),
      0u);
  ASSERT_EQ(Reg("add \"HKLM\\" + std::string(kTestKey) + "\" /v Count /t REG_DWORD /d 42 /f"), 0u);

  std::string keyVal = "before";
  EXPECT_TRUE(platform::GetKeyValue(platform::kHkeyLocalMachine, kTestKey, "PATH", keyVal));
  EXPECT_EQ(keyVal, tool);
  EXPECT_TRUE(
      platform::GetKeyValue(platform::kHkeyLocalMachine, kTestKey, "path", keyVal));  // any case
  EXPECT_EQ(keyVal, tool);
  EXPECT_TRUE(platform::GetKeyValue(platform::kHkeyLocalMachine, kTestKey, "Count", keyVal));
  EXPECT_EQ(keyVal, "42");
}

TEST_F(Registry, AMissingValueOrKeyGivesFalseAndAnEmptyText) {
  ASSERT_EQ(Reg("add \"HKLM\\" + std::string(kTestKey) + "\" /v PATH /t REG_SZ /d x /f"), 0u);
  std::string keyVal = "before";
  EXPECT_FALSE(platform::GetKeyValue(platform::kHkeyLocalMachine, kTestKey, "MSINFO", keyVal));
  EXPECT_EQ(keyVal, "");
  keyVal = "before";
  EXPECT_FALSE(platform::GetKeyValue(platform::kHkeyLocalMachine, "SOFTWARE\\QuillmoTest\\Nothing",
                                     "PATH", keyVal));
  EXPECT_EQ(keyVal, "");
}

TEST_F(Registry, AValueLongerThanTheBufferCountsAsUnreadable) {
  const std::string longText(700, 'x');  // 1402 bytes in UTF-16 with its NUL
  ASSERT_EQ(
      Reg("add \"HKLM\\" + std::string(kTestKey) + "\" /v PATH /t REG_SZ /d " + longText + " /f"),
      0u);
  std::string keyVal = "before";
  EXPECT_FALSE(platform::GetKeyValue(platform::kHkeyLocalMachine, kTestKey, "PATH", keyVal));
  EXPECT_EQ(keyVal, "");
}

}  // namespace
