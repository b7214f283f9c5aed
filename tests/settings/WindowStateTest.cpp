// SPDX-License-Identifier: GPL-3.0-or-later
// The window's records in quillmo.ini: read back from the map, and put into the file's bytes
// with every other byte left as it was.
#include <gtest/gtest.h>

#include <string>

#include "settings/SettingsFile.h"
#include "settings/WindowState.h"

namespace {

TEST(WindowState, RecordsReplaceTheirOwnLinesAndLeaveTheRestAsItWas) {
  const std::string file = "\"byte_min\",0\r\n\"WINDOW_RECT\",\"1,2,3,4\"\r\n\"noname\",\"a\"\r\n";
  settings::WindowState state;
  state.rect = {{10, 20, 700, 520}};
  const auto changed = settings::WithRecords(file, settings::WindowStateRecords(state));
  ASSERT_TRUE(changed.has_value());
  EXPECT_EQ(*changed,
            "\"byte_min\",0\r\n\"noname\",\"a\"\r\n\"window_rect\",\"10,20,700,520\"\r\n");
  // The same again changes nothing; a file without a record is never written.
  EXPECT_FALSE(settings::WithRecords(*changed, settings::WindowStateRecords(state)).has_value());
  EXPECT_FALSE(settings::WithRecords("\xff\xfe\"\0b\0", settings::WindowStateRecords(state)));
  // A last line without its line end gets one before the records.
  EXPECT_EQ(settings::WithRecords("\"byte_min\",0", settings::WindowStateRecords(state)),
            "\"byte_min\",0\r\n\"window_rect\",\"10,20,700,520\"\r\n");
}

TEST(WindowState, OnlyWellFormedRecordsAreTaken) {
  struct Case {
    const char* rect;
    const char* columns;
    bool rectTaken;
    bool columnsTaken;
  };
  for (const Case& c :
       {Case{"10,20,700,520", "200,0,0", true, true}, Case{"10,20,700", "200,0", false, false},
        Case{"10,20,0,520", "-1,0,0", false, false}, Case{"a,b,c,d", "1,2,3,", false, false},
        Case{"-5,-6,300,200", "0,0,0", true, true}}) {
    engine::Settings map;
    map.Set(settings::kWindowRectKey, std::string(c.rect));
    map.Set(settings::kColumnWidthKey, std::string(c.columns));
    map.Set(settings::kSizeMapRectKey, std::string(c.rect));
    const settings::WindowState state = settings::ReadWindowState(map);
    EXPECT_EQ(state.rect.has_value(), c.rectTaken) << c.rect;
    EXPECT_EQ(state.sizeMapRect.has_value(), c.rectTaken) << c.rect;
    EXPECT_EQ(state.columns.has_value(), c.columnsTaken) << c.columns;
  }
  EXPECT_FALSE(settings::ReadWindowState(engine::Settings()).rect.has_value());
}

}  // namespace
