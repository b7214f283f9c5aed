// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/HistoryKeeper.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/SettingKeys.h"
#include "engine/SettingValues.h"

namespace engine {

namespace {

// The number a setting's text holds (digits, one decimal point), when it is one.
std::optional<double> NumberOf(const Settings& settings, const SettingKey& key) {
  const SettingValue* value = settings.Find(key.name);
  if (value == nullptr) return std::nullopt;
  const std::string text = TextOf(*value);
  double number = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), number, std::chars_format::fixed);
  // The whole text has to be consumed: "12.5" gives 12.5, while "12abc" and "1e3" stop early and
  // give nothing. from_chars also reads "inf" and "nan", which the finite check turns away.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(number) || number < 0)
    return std::nullopt;
  return number;
}

}  // namespace

HistoryLimits HistoryLimitsOf(const Settings& settings) {
  HistoryLimits limits;
  limits.addsPerTop = SettingKeys::kDefaultHistoryAdds;
  limits.maxBytes = static_cast<std::uint64_t>(SettingKeys::kDefaultHistoryMegabytes) * 1000000;
  // Only a whole number from 1 to 1,000,000 replaces the default: "0" and "2.5" leave it standing.
  // The upper bound also keeps the cast to int in range.
  if (const auto adds = NumberOf(settings, SettingKeys::kHistoryAdds);
      adds && *adds >= 1 && *adds <= 1e6 && std::floor(*adds) == *adds)
    limits.addsPerTop = static_cast<int>(*adds);
  // Fractions and zero are accepted here: "1.5" becomes 1,500,000 bytes. The bound of 1e9
  // megabytes gives at most 1e15 bytes, well within what llround can return.
  if (const auto megabytes = NumberOf(settings, SettingKeys::kHistoryMegabytes);
      megabytes && *megabytes <= 1e9)
    limits.maxBytes = static_cast<std::uint64_t>(std::llround(*megabytes * 1e6));
  return limits;
}

std::string FiltersText(const Settings& settings) {
  std::string text;
  for (const SettingKey& key : SettingKeys::kAll) {
    if (key.name == SettingKeys::kHistoryAdds.name ||
        key.name == SettingKeys::kHistoryMegabytes.name)
      continue;
    const SettingValue* value = settings.Find(key.name);
    // A key missing from the settings is written with its default, so leaving a setting out and
    // setting it to its default give the same line.
    text +=
        std::string(key.name) + "=" + TextOf(value != nullptr ? *value : key.DefaultValue()) + "\n";
  }
  return text;
}

// The thread starts inside the initializer list, and Run uses the mutex, the conditions and the
// queue at once. This works because worker_ is declared last in the class; a member declared after
// it would not yet exist when Run begins.
HistoryKeeper::HistoryKeeper(Opener open, FailureSink onFailure)
    : open_(std::move(open)), onFailure_(std::move(onFailure)), worker_([this] { Run(); }) {}

HistoryKeeper::~HistoryKeeper() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so that the worker cannot check its condition, miss the change and then
    // sleep through the notification. The join has to come before the members are destroyed, as
    // Run still uses them while it empties the queue.
    ending_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void HistoryKeeper::Post(Task task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void HistoryKeeper::Fail(const std::string& message) {
  // told_ needs no lock because Fail runs only on the worker, from Run or from within a task.
  if (told_.insert(message).second && onFailure_) onFailure_(message);
}

void HistoryKeeper::Run() {
  for (;;) {
    Task task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return ending_ || !tasks_.empty(); });
      if (tasks_.empty()) return;  // ending, and everything asked has run
      task = std::move(tasks_.front());
      tasks_.pop_front();
      running_ = true;
    }
    if (!opened_) {
      // Set before the opener is called, so an opener that throws is not tried again. store_ then
      // stays null, and each later task receives a null store and gives an empty result.
      opened_ = true;
      try {
        store_ = open_();
      } catch (const std::exception& error) {
        Fail(error.what());
      }
    }
    // This catch serves tasks without one of their own, such as Record's; an exception leaving Run
    // would end the program.
    try {
      task(store_.get());
    } catch (const std::exception& error) {
      Fail(error.what());
    }
    {
      std::lock_guard lock(mutex_);
      running_ = false;
    }
    idle_.notify_all();
  }
}

void HistoryKeeper::Wait() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough, since Run takes a task out before running it; running_ covers
  // that time. Calling this from within a task would never return, because running_ stays true
  // until the task ends.
  idle_.wait(lock, [this] { return tasks_.empty() && !running_; });
}

// Each task sets its promise whatever happens, so a caller waiting on it is never left waiting.
std::shared_future<PriorAdds> HistoryKeeper::Prior(const std::string& top, AddMode mode) {
  // The promise is held by a shared_ptr because std::function needs a callable that can be copied,
  // and a promise can only be moved.
  auto promise = std::make_shared<std::promise<PriorAdds>>();
  std::shared_future<PriorAdds> result = promise->get_future().share();
  Post([this, promise, top, mode](AddHistory* store) {
    PriorAdds prior;
    try {
      if (store != nullptr) prior = store->Prior(top, mode);
    } catch (const std::exception& error) {
      Fail(error.what());
    }
    promise->set_value(std::move(prior));
  });
  return result;
}

void HistoryKeeper::Record(std::shared_ptr<const AddRecord> add, const HistoryLimits& limits) {
  Post([add = std::move(add), limits](AddHistory* store) {
    if (store != nullptr) store->Record(*add, limits);
  });
}

std::future<std::vector<HistoryEntry>> HistoryKeeper::EntriesOf(std::int64_t addId) {
  auto promise = std::make_shared<std::promise<std::vector<HistoryEntry>>>();
  auto result = promise->get_future();
  Post([this, promise, addId](AddHistory* store) {
    std::vector<HistoryEntry> entries;
    try {
      if (store != nullptr) entries = store->EntriesOf(addId);
    } catch (const std::exception& error) {
      Fail(error.what());
    }
    promise->set_value(std::move(entries));
  });
  return result;
}

std::future<void> HistoryKeeper::Clear() {
  auto promise = std::make_shared<std::promise<void>>();
  auto result = promise->get_future();
  Post([this, promise](AddHistory* store) {
    try {
      if (store != nullptr) store->Clear();
    } catch (const std::exception& error) {
      Fail(error.what());
    }
    promise->set_value();
  });
  return result;
}

}  // namespace engine
