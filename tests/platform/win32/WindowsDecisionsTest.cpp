// SPDX-License-Identifier: GPL-3.0-or-later
// Windows only: the decisions of the Windows service that the system's answers drive, checked
// on the answers themselves, since Wine gives only some of them (no cloud or ProjFS folders,
// no ReFS file IDs, no POSIX deletion, a shell without Windows' path limit): long paths formed
// lexically, roots in every prefixed form, names the shell would rewrite, the identity's
// source, the deletion's fallbacks, which reparse tags are links, what the Recycle Bin is not
// offered, the shell's DE_* codes, the attribute word written and the report of a partial
// change, names with unpaired surrogates, and the forced deletion's window of open handles.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/os/win32/HandleWindow.h"
#include "platform/os/win32/ListedIdentity.h"
#include "platform/os/win32/RecycleBinWin32.h"
#include "platform/os/win32/WideText.h"
#include "platform/os/win32/Win32FileSystem.h"
#include "platform/os/win32/WinPath.h"
#include "platform/text/Reasons.h"

namespace {

using namespace platform::win32;
namespace reasons = platform::reasons;

TEST(WindowsDecisions, LongPathsKeepEveryNameAsGiven) {
  const struct {
    const char* path;
    const wchar_t* extended;
  } cases[] = {
      {"C:\\P\\foo.", L"\\\\?\\C:\\P\\foo."},
      {"C:\\P\\bar ", L"\\\\?\\C:\\P\\bar "},
      {"C:\\P\\...", L"\\\\?\\C:\\P\\..."},
      {"C:\\P\\con", L"\\\\?\\C:\\P\\con"},
      {"C:/P//aux.txt/", L"\\\\?\\C:\\P\\aux.txt"},
      {"C:\\", L"\\\\?\\C:\\"},
      {"\\\\server\\share\\x.", L"\\\\?\\UNC\\server\\share\\x."},
      {"C:\\a\\.\\b\\..\\c", L"\\\\?\\C:\\a\\c"},
      {"\\\\server\\share\\..\\x", L"\\\\?\\UNC\\server\\share\\x"},  // never above the share
      {"\\\\?\\C:\\keep.", L"\\\\?\\C:\\keep."},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtendedPath(c.path), c.extended) << c.path;
}

TEST(WindowsDecisions, RootsInEveryForm) {
  const struct {
    const char* path;
    bool root;
  } cases[] = {
      {"C:\\", true},
      {"\\\\?\\C:", true},
      {"\\\\?\\C:\\", true},
      {"\\\\.\\C:", true},
      {"\\\\server\\share", true},
      {"\\\\?\\UNC\\server\\share", true},
      {"\\\\?\\UNC\\server\\share\\", true},
      {"\\\\?\\Volume{0b1c2d3e-0000-0000-0000-100000000000}\\", true},
      {"C:\\a", false},
      {"\\\\?\\C:\\a", false},
      {"\\\\server\\share\\a", false},
      {"\\\\?\\UNC\\server\\share\\a", false},
      {"\\\\?\\Volume{0b1c2d3e-0000-0000-0000-100000000000}\\a", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsRootPath(TidyPath(c.path)), c.root) << c.path;
}

TEST(WindowsDecisions, NamesTheShellWouldRewrite) {
  const struct {
    const char* name;
    NameForm form;
  } cases[] = {
      {"foo.", NameForm::kTrailingDotOrSpace}, {"bar ", NameForm::kTrailingDotOrSpace},
      {"...", NameForm::kTrailingDotOrSpace},  {"con", NameForm::kDeviceName},
      {"NUL", NameForm::kDeviceName},          {"aux.txt", NameForm::kDeviceName},
      {"com1", NameForm::kDeviceName},         {"LPT9.log", NameForm::kDeviceName},
      {"con .x", NameForm::kDeviceName},       {"COM\xC2\xB9", NameForm::kDeviceName},
      {"console", NameForm::kPlain},           {"com10", NameForm::kPlain},
      {"a\xC2\xA0", NameForm::kPlain},         {".hidden", NameForm::kPlain},
      {"foo.txt", NameForm::kPlain},
  };
  for (const auto& c : cases) EXPECT_EQ(FormOfName(c.name), c.form) << c.name;
  EXPECT_EQ(FormOfPath("C:\\a\\foo.\\b"), NameForm::kTrailingDotOrSpace);
  EXPECT_EQ(FormOfPath("\\\\nul\\share\\b"), NameForm::kPlain);  // a server's name is no device
}

TEST(WindowsDecisions, IdentityFromTheFileIdElseTheIndexElseNone) {
  EXPECT_EQ(ChooseIdentitySource(true, 5, 7, true, 9), IdentitySource::kFileId);
  EXPECT_EQ(ChooseIdentitySource(true, 0, 7, false, 0), IdentitySource::kFileId);     // ReFS: high
  EXPECT_EQ(ChooseIdentitySource(false, 0, 0, true, 9), IdentitySource::kFileIndex);  // refused
  EXPECT_EQ(ChooseIdentitySource(true, 0, 0, true, 9), IdentitySource::kFileIndex);
  EXPECT_EQ(ChooseIdentitySource(true, 0, 0, true, 0), IdentitySource::kNone);  // SMB: zeros
  EXPECT_EQ(ChooseIdentitySource(false, 0, 0, false, 0), IdentitySource::kNone);
}

TEST(WindowsDecisions, DeletionFallsBackOnlyWhereTheWayIsUnknown) {
  using W = DispositionWay;
  EXPECT_EQ(NextDispositionWay(W::kPosixIgnoreReadOnly, ERROR_INVALID_PARAMETER), W::kPosix);
  EXPECT_EQ(NextDispositionWay(W::kPosix, ERROR_INVALID_PARAMETER), W::kClassic);
  EXPECT_EQ(NextDispositionWay(W::kPosix, ERROR_NOT_SUPPORTED), W::kClassic);
  EXPECT_EQ(NextDispositionWay(W::kClassic, ERROR_INVALID_PARAMETER), W::kNone);
  // The system's verdict on the folder is the answer, whichever way asked.
  EXPECT_EQ(NextDispositionWay(W::kPosixIgnoreReadOnly, ERROR_DIR_NOT_EMPTY), W::kNone);
  EXPECT_EQ(NextDispositionWay(W::kPosixIgnoreReadOnly, ERROR_ACCESS_DENIED), W::kNone);
}

TEST(WindowsDecisions, OnlyNameSurrogatesAreLinks) {
  const struct {
    unsigned long tag;
    bool link;
  } cases[] = {
      {0xA0000003, true},   // mount point, junction
      {0xA000000C, true},   // symbolic link
      {0xA000001D, true},   // WSL symbolic link
      {0x9000001A, false},  // cloud files (OneDrive Files-On-Demand)
      {0x9000101A, false},  // cloud files, another provider
      {0x9000001C, false},  // ProjFS
      {0x80000018, false},  // container isolation (WCI)
      {0x8000001B, false},  // app execution alias
      {0, true},            // a tag that could not be read: taken as a link, never followed
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsNameSurrogate(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, c.tag),
              c.link)
        << std::hex << c.tag;
  }
  EXPECT_FALSE(IsNameSurrogate(FILE_ATTRIBUTE_DIRECTORY, 0xA000000C));  // no reparse point
}

TEST(WindowsDecisions, WhatTheRecycleBinIsNotOffered) {
  const std::string longPath = "C:\\" + std::string(260, 'x');
  const struct {
    std::string path;
    unsigned driveType;
    const char* reason;  // nullptr: offered
  } cases[] = {
      {"C:\\P\\a", DRIVE_FIXED, nullptr},
      {"C:\\", DRIVE_FIXED, reasons::kDriveNotTrashed},
      {"\\\\?\\UNC\\server\\share", DRIVE_REMOTE, reasons::kDriveNotTrashed},
      {"C:\\P\\foo.", DRIVE_FIXED, reasons::kNameShellWouldRewriteTrailing},
      {"C:\\P\\con\\a", DRIVE_FIXED, reasons::kNameShellWouldRewriteDevice},
      {longPath, DRIVE_FIXED, reasons::kPathTooLongForRecycleBin},
      {"\\\\?\\C:\\P\\a", DRIVE_FIXED, reasons::kPathTooLongForRecycleBin},
      {"\\\\server\\share\\a", DRIVE_REMOTE, reasons::kRecycleBinWouldDeleteForGood},
      {"E:\\a", DRIVE_REMOVABLE, reasons::kRecycleBinWouldDeleteForGood},
      {"R:\\a", DRIVE_RAMDISK, reasons::kRecycleBinWouldDeleteForGood},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RecycleBinRefusal(TidyPath(c.path), c.driveType), c.reason ? c.reason : "")
        << c.path.substr(0, 40);
  }
}

TEST(WindowsDecisions, TheFileOperationRecyclesOrDoesNothing) {
  // The shell's word, per item, on whether it will recycle it: without it, the sink refuses.
  EXPECT_TRUE(RecycleBinTakesItem(0x80));          // TSF_DELETE_RECYCLE_IF_POSSIBLE
  EXPECT_TRUE(RecycleBinTakesItem(0x80 | 0x400));  // with other transfer flags
  EXPECT_FALSE(RecycleBinTakesItem(0));            // would be deleted for good
  EXPECT_FALSE(RecycleBinTakesItem(0x400));
  // Only "there is none" falls back to the older call; a real failure is reported.
  EXPECT_TRUE(FallBackFromFileOperation(E_NOTIMPL));  // Wine
  EXPECT_TRUE(FallBackFromFileOperation(REGDB_E_CLASSNOTREG));
  EXPECT_FALSE(FallBackFromFileOperation(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)));
  EXPECT_FALSE(FallBackFromFileOperation(HRESULT_FROM_WIN32(ERROR_CANCELLED)));
  EXPECT_EQ(FileOperationReason(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)), reasons::kAccessDenied);
  EXPECT_EQ(FileOperationReason(HRESULT_FROM_WIN32(ERROR_CANCELLED)),
            reasons::kRecycleBinCancelled);
}

TEST(WindowsDecisions, TheShellsOwnCodesAreNotReadAsWindowsErrors) {
  EXPECT_EQ(ShellOperationReason(0x7C), reasons::kRecycleBinInvalidPath);     // DE_INVALIDFILES
  EXPECT_EQ(ShellOperationReason(0x78), reasons::kRecycleBinAccessDenied);    // DE_ACCESSDENIEDSRC
  EXPECT_EQ(ShellOperationReason(0x79), reasons::kRecycleBinSourceTooLong);   // DE_PATHTOODEEP
  EXPECT_EQ(ShellOperationReason(0x75), reasons::kRecycleBinCancelled);       // DE_OPCANCELLED
  EXPECT_EQ(ShellOperationReason(0x10000), reasons::kRecycleBinInvalidPath);  // ERRORONDEST
  EXPECT_EQ(ShellOperationReason(ERROR_ACCESS_DENIED), reasons::kAccessDenied);  // below 0x71
}

TEST(WindowsDecisions, TheAttributeWordKeepsEveryOtherBit) {
  constexpr unsigned long kPinned = 0x00080000, kUnpinned = 0x00100000;
  const unsigned long current = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                                FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | kPinned |
                                FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | 0x00400000;
  EXPECT_EQ(AttributesToWrite(current, platform::kAttrReadOnly | platform::kAttrSystem),
            FILE_ATTRIBUTE_ARCHIVE | kPinned | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED |
                FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM);
  EXPECT_EQ(AttributesToWrite(kUnpinned | FILE_ATTRIBUTE_SYSTEM, 0), kUnpinned);
}

TEST(WindowsDecisions, APartialChangeSaysWhatWasAppliedAndWhatWasRefused) {
  constexpr int R = platform::kAttrReadOnly, H = platform::kAttrHidden, S = platform::kAttrSystem;
  EXPECT_EQ(AttributeChangeShortfall(0, R | H | S, R | H | S), "");
  EXPECT_EQ(AttributeChangeShortfall(0, R | H | S, H | S),
            reasons::AttributesPartlyApplied("隠し・システム", "読み取り専用"));
  EXPECT_EQ(AttributeChangeShortfall(0, R, 0), reasons::AttributesRefused("読み取り専用"));
  EXPECT_EQ(AttributeChangeShortfall(H, 0, H), reasons::AttributesRefused("隠し"));
}

TEST(WindowsDecisions, UnpairedSurrogatesKeepTheirCodeUnit) {
  const std::wstring names[] = {
      std::wstring(L"a") + wchar_t(0xD800) + L"b", std::wstring(1, wchar_t(0xDC00)),
      std::wstring(L"x") + wchar_t(0xDBFF), L"\U0001F600\u30D5\u30A9\u30EB\u30C0"};
  for (const std::wstring& name : names) EXPECT_EQ(Widen(Narrow(name)), name);
  EXPECT_EQ(Narrow(L"\U0001F600"), "\xF0\x9F\x98\x80");  // a pair stays plain UTF-8
  EXPECT_EQ(Widen("a\xFF"), L"a\uFFFD");                 // malformed bytes as before
}

TEST(WindowsDecisions, TheSystemShowsNoErrorBoxOfItsOwn) {
  const auto fs = platform::CreateFileSystem();
  EXPECT_EQ(GetErrorMode() & (SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX),
            static_cast<UINT>(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX));
}

}  // namespace

namespace {

// The forced deletion's descent, played on the handle window's rules alone (the chains that
// Wine cannot delete, and deeper ones than any test makes): down a chain one level at a time,
// then back up, each level needed again on the way up (to list what is left in it and to
// remove it). Counts the handles open at once and the levels opened again.
struct Descent {
  std::size_t mostOpen = 0;
  std::size_t reopened = 0;
  bool reachedFromAnOpenLevel = true;
};

Descent PlayChain(std::size_t depth) {
  std::vector<bool> open;
  std::size_t openNow = 0;
  Descent played;
  for (std::size_t level = 0; level <= depth; ++level) {
    open.push_back(true);
    ++openNow;
    const std::size_t letGo = LevelLetGoAfterPush(level);
    if (letGo != level && open[letGo]) {
      open[letGo] = false;
      --openNow;
    }
    played.mostOpen = std::max(played.mostOpen, openNow);
  }
  for (std::size_t level = depth + 1; level-- > 0;) {
    if (!open[level]) {
      std::size_t from = level;
      while (from > ReopenFromLevel(level) && !open[from]) --from;
      if (!open[from]) played.reachedFromAnOpenLevel = false;
      for (std::size_t i = from + 1; i <= level; ++i) {
        if (!open[i]) {
          open[i] = true;
          ++openNow;
          ++played.reopened;
        }
      }
      played.mostOpen = std::max(played.mostOpen, openNow);
    }
    if (open[level]) --openNow;
    open.pop_back();
  }
  return played;
}

TEST(WindowsDecisions, TheDescentHoldsAWindowOfHandlesAndOpensEachLevelAgainAtMostOnce) {
  for (std::size_t depth : {std::size_t{10}, kHandleWindow, std::size_t{2000}, std::size_t{20000},
                            std::size_t{1000000}}) {
    SCOPED_TRACE(depth);
    const Descent played = PlayChain(depth);
    EXPECT_LE(played.mostOpen, kHandleWindow + depth / kHandleWindow + 1);
    EXPECT_LE(played.reopened, depth);  // linear: no level is reached from the top again
    EXPECT_TRUE(played.reachedFromAnOpenLevel);
  }
  EXPECT_EQ(PlayChain(10).reopened, 0u);  // within the window nothing is let go
  EXPECT_LE(PlayChain(20000).mostOpen, std::size_t{1044});
}

}  // namespace
