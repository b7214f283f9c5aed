// SPDX-License-Identifier: GPL-3.0-or-later
// The item store's key table on the cases open addressing gets wrong: keys whose slots
// collide, removal inside a run of colliding keys, wrapping past the array's end, growth, a
// duplicate, and many keys coming and going.
#include "engine/list/KeyTable.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Entry {
  std::string key;
};

// A key spells its own hash before the colon ("17:b" hashes to 17), so a case puts its keys
// in the slots it wants: in a table of 16 slots, 1, 17 and 33 all start at slot 1.
struct SpelledHash {
  std::uint64_t operator()(std::string_view key) const {
    return std::stoull(std::string(key.substr(0, key.find(':'))));
  }
};

using Table = engine::KeyTable<Entry, SpelledHash>;

// Steps: "+k" files a new entry with key k (it must be taken), "=k" offers another entry with
// the key k, which is in use (it must be refused and change nothing), "-k" takes k's entry out,
// "#n" expects the capacity n. After every step each key filed is found as its own entry, and
// every other key met so far is not found.
struct Case {
  const char* name;
  std::vector<std::string> steps;
};

const Case kCases[] = {
    {"keys whose low bits collide, one removed from the middle of their run",
     {"+1:a", "+17:b", "+33:c", "+49:d", "+2:e", "-17:b", "-1:a", "+17:b", "-2:e", "-49:d"}},
    {"a removal moves back the run after it and no entry standing at its home",
     {"+1:a", "+17:b", "+3:c", "+4:d", "-1:a", "-17:b", "+19:e", "-3:c"}},
    {"equal hashes told apart by the key's bytes",
     {"+7:a", "+7:b", "+7:A", "+8:x", "-7:a", "=7:b", "-7:b", "+7:a"}},
    {"a run wrapping past the last slot, removed from both ends",
     {"+15:x", "+31:y", "+47:z", "+0:w", "+1:v", "-15:x", "-47:z", "+63:u", "-0:w"}},
    {"a duplicate at the point of growth changes nothing, not even the capacity",
     {"+1:a",  "+2:b",  "+3:c",  "+4:d",  "+5:e", "+6:f", "+7:g", "+8:h",  "+9:i", "+10:j",
      "+11:k", "+12:l", "+13:m", "+14:n", "#16",  "=5:e", "#16",  "+15:o", "#32",  "=15:o"}},
    {"growth after most keys were removed, every key at one home",
     {"+3:a",   "+19:b",  "+35:c",  "+51:d",  "+67:e",  "+83:f",  "+99:g",
      "-19:b",  "-51:d",  "-83:f",  "-3:a",   "+115:h", "+131:i", "+147:j",
      "+163:k", "+179:l", "+195:m", "+211:n", "+227:o", "+243:p", "+259:q",
      "+275:r", "#16",    "+291:s", "#32",    "-35:c",  "-227:o", "+3:a"}},
};

void RunSteps(const std::vector<std::string>& steps) {
  Table table;
  std::map<std::string, std::unique_ptr<Entry>> filed;
  std::vector<std::string> met;
  for (const std::string& step : steps) {
    SCOPED_TRACE(step);
    const std::string key = step.substr(1);
    if (step[0] == '#') {
      EXPECT_EQ(table.Capacity(), std::stoul(key));
      continue;
    }
    met.push_back(key);
    if (step[0] == '+') {
      auto entry = std::make_unique<Entry>(Entry{key});
      ASSERT_TRUE(table.Insert(entry.get()));
      filed[key] = std::move(entry);
    } else if (step[0] == '=') {
      Entry other{key};
      ASSERT_FALSE(table.Insert(&other));
    } else {
      const std::unique_ptr<Entry> gone = std::move(filed.at(key));
      filed.erase(key);
      ASSERT_TRUE(table.Erase(gone.get()));
      EXPECT_FALSE(table.Erase(gone.get()));
    }
    ASSERT_EQ(table.Size(), filed.size());
    for (const std::string& k : met) {
      const auto it = filed.find(k);
      ASSERT_EQ(table.Find(k), it == filed.end() ? nullptr : it->second.get()) << k;
    }
  }
}

TEST(KeyTableTest, FindsWhatIsFiledAndNothingElse) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    RunSteps(c.steps);
  }
}

// Keys that come and go, never more than two at a time, all at one home: removed slots are
// free again, so the table neither grows nor fills up (a lookup of a missing key would then
// never end).
TEST(KeyTableTest, KeysComingAndGoingLeaveTheTableAsSmallAsItWas) {
  std::vector<std::string> steps = {"+5:first"};
  for (int i = 0; i < 500; ++i) {
    const std::string key = std::to_string(5 + 16 * (i + 1)) + ":k";
    steps.push_back("+" + key);
    steps.push_back(i == 0 ? "-5:first" : "-" + std::to_string(5 + 16 * i) + ":k");
  }
  steps.push_back("#16");
  RunSteps(steps);
}

// Refilling (the store's removal of most entries) keeps the entries named and none other, in
// a table sized for them.
TEST(KeyTableTest, RefillFilesTheEntriesGivenInATableSizedForThem) {
  std::vector<std::unique_ptr<Entry>> entries;
  Table table;
  for (int i = 0; i < 100; ++i) {
    entries.push_back(std::make_unique<Entry>(Entry{std::to_string(i * 16) + ":e"}));
    ASSERT_TRUE(table.Insert(entries.back().get()));
  }
  EXPECT_EQ(table.Capacity(), 128u);
  table.Refill(10, [&](const auto& file) {
    for (int i = 0; i < 100; i += 10) file(entries[static_cast<std::size_t>(i)].get());
  });
  EXPECT_EQ(table.Size(), 10u);
  EXPECT_EQ(table.Capacity(), 16u);
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(table.Find(entries[static_cast<std::size_t>(i)]->key),
              i % 10 == 0 ? entries[static_cast<std::size_t>(i)].get() : nullptr);
}

}  // namespace
