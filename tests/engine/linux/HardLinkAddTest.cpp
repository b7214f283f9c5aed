// SPDX-License-Identifier: GPL-3.0-or-later
// An add reads from the settings map how a file with several names (hard links) counts in the
// listed sizes: once in each folder with the check box on, or with no record of it (a file
// written before the setting existed); once per name with it off.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "engine/EngineFixture.h"
#include "engine/SettingKeys.h"
#include "platform/text/NumberFormat.h"

namespace enginetest {
namespace {

using engine::SettingKeys;

struct LinkSettingCase {
  const char* name;
  int value;  // the record's value; -1: no record
  std::map<std::string, double> sizes;
};

void PrintTo(const LinkSettingCase& c, std::ostream* os) { *os << c.name; }

class HardLinksInAnAdd : public EngineFixture,
                         public ::testing::WithParamInterface<LinkSettingCase> {};

// top/a/f 1000 with top/a/g, top/b/h and top/b/i more names of it; top/b/j 1 (one name).
TEST_P(HardLinksInAnAdd, TheListedSizesFollowTheSetting) {
  const LinkSettingCase& c = GetParam();
  tree.File("top/a/f", 1000);
  tree.File("top/b/j", 1);
  for (const char* name : {"top/a/g", "top/b/h", "top/b/i"}) {
    ASSERT_EQ(::link(tree.Path("top/a/f").c_str(), tree.Path(name).c_str()), 0)
        << std::strerror(errno);
  }
  engine::Settings settings =
      c.value < 0 ? Without(op, std::string(SettingKeys::kLinksOnce.name)) : op;
  if (c.value >= 0)
    settings.Set(SettingKeys::kLinksOnce.name, engine::SettingValue(std::int64_t{c.value}));

  view.AddAllSubFolder(tree.Path("top"), settings);

  std::map<std::string, std::string> listed;
  for (int p = 1; p <= list.Count(); ++p) listed[Rel(list.Item(p).key)] = list.Item(p).subItem1;
  std::map<std::string, std::string> expected;
  for (const auto& [folder, size] : c.sizes) expected[folder] = platform::FormatSize(size);
  EXPECT_EQ(listed, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, HardLinksInAnAdd,
    ::testing::Values(LinkSettingCase{"On", 1, {{"top", 1001}, {"top/a", 1000}, {"top/b", 1001}}},
                      LinkSettingCase{
                          "NoRecordMeansOn", -1, {{"top", 1001}, {"top/a", 1000}, {"top/b", 1001}}},
                      LinkSettingCase{"Off", 0, {{"top", 4001}, {"top/a", 2000}, {"top/b", 2001}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enginetest
