// SPDX-License-Identifier: GPL-3.0-or-later
// quillmo_bench_settings: how long the settings store takes to load a settings file of many
// records, and how that time grows with their number.
//
//   quillmo_bench_settings [MAX] [--work DIR]     (default 100000, DIR the system's temp folder)
//
// For MAX/8, MAX/4, MAX/2 and MAX records it writes quillmo.ini with that many distinct keys
// (four base-36 characters each, so 100,000 records fit the store's 1 MiB limit) followed by
// every tenth key again in upper case, then times MyMdl::LoadSettings on it: the file read, the
// records parsed and put into the settings map (a repeated key found, letter case aside, and
// given the new value). It prints the best and the median of seven loads, in milliseconds,
// and the time per record.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "settings/MyMdl.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string Key(int i) {
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string key(4, '0');
  for (int place = 3; place >= 0; --place, i /= 36) key[place] = kDigits[i % 36];
  return key;
}

std::string FileOf(int records) {
  std::string bytes;
  const int distinct = records - records / 10;
  for (int i = 0; i < distinct; ++i)
    bytes += "\"" + Key(i) + "\"," + std::to_string(i % 10) + "\r\n";
  for (int i = 0; i < records / 10; ++i) {
    std::string key = Key(i * 9);
    std::transform(key.begin(), key.end(), key.begin(), [](char c) {
      return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    });
    bytes += "\"" + key + "\",9\r\n";
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  int max = 100000;
  std::filesystem::path work = std::filesystem::temp_directory_path();
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--work" && i + 1 < argc) {
      work = argv[++i];
    } else {
      max = std::atoi(argv[i]);
    }
  }
  const std::filesystem::path folder = work / "quillmo-bench-settings";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "quillmo.ini").string();

  std::printf("%10s %10s %10s %12s\n", "records", "best ms", "median ms", "ns/record");
  for (int records : {max / 8, max / 4, max / 2, max}) {
    const std::string bytes = FileOf(records);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    std::vector<double> times;
    std::size_t size = 0;
    for (int round = 0; round < 7; ++round) {
      settings::MyMdl store(path, [](const settings::SettingsFileFailure& failure) {
        std::fprintf(stderr, "%s: %s\n", failure.path.c_str(), failure.reason.c_str());
        std::exit(1);
      });
      const auto start = Clock::now();
      store.LoadSettings();
      times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      size = store.Settings().Size();
    }
    if (size != static_cast<std::size_t>(records - records / 10)) {
      std::fprintf(stderr, "the map holds %zu entries, not %d\n", size, records - records / 10);
      return 1;
    }
    std::sort(times.begin(), times.end());
    std::printf("%10d %10.1f %10.1f %12.0f   (%zu bytes)\n", records, times.front(), times[3],
                times[3] * 1e6 / records, bytes.size());
  }
  std::filesystem::remove_all(folder);
  return 0;
}
