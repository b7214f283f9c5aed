// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the history's work on a worker thread of its own, one task after the other in the order
// asked, so the window never waits for the store: the main window asks for what an add
// compares with when the add starts, hands the finished add over when it ends, and reads the
// results when they are ready. Made by the main window; the store is opened on the worker
// (by the opener given) at the first task.
//
// A failure of the store is told to the failure sink (on the worker thread) once for each
// distinct message, and the task's result is then empty; nothing is thrown to the caller.
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/AddHistory.h"
#include "engine/Settings.h"

namespace engine {

// The limits the settings give (SettingKeys::kHistoryAdds, kHistoryMegabytes): an absent, empty
// or unusable record means the default.
HistoryLimits HistoryLimitsOf(const Settings& settings);
// The settings of an add in force, one "key=value" line each in the key table's order (the
// history's own rows left out), as the history keeps them with the add.
std::string FiltersText(const Settings& settings);

class HistoryKeeper {
 public:
  using Opener = std::function<std::unique_ptr<AddHistory>()>;
  using FailureSink = std::function<void(const std::string& message)>;

  HistoryKeeper(Opener open, FailureSink onFailure);
  // Finishes what was asked (a recording in progress is never cut off), then ends the worker.
  ~HistoryKeeper();
  HistoryKeeper(const HistoryKeeper&) = delete;
  HistoryKeeper& operator=(const HistoryKeeper&) = delete;

  std::shared_future<PriorAdds> Prior(const std::string& top, AddMode mode);
  // The record is shared: the window reads its entries while the worker writes them.
  void Record(std::shared_ptr<const AddRecord> add, const HistoryLimits& limits);
  std::future<std::vector<HistoryEntry>> EntriesOf(std::int64_t addId);
  std::future<void> Clear();
  // Returns once every task asked before has run.
  void Wait();

 private:
  using Task = std::function<void(AddHistory* store)>;
  void Post(Task task);
  void Run();
  void Fail(const std::string& message);

  Opener open_;
  FailureSink onFailure_;
  std::unique_ptr<AddHistory> store_;
  bool opened_ = false;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Task> tasks_;
  bool running_ = false;  // a task is being run
  bool ending_ = false;
  std::set<std::string> told_;  // the failures told already (worker only)
  std::thread worker_;
};

}  // namespace engine
