// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/HistoryKeeper.h"

#include <exception>
#include <utility>

namespace engine {

HistoryKeeper::HistoryKeeper(Opener open, FailureSink onFailure)
    : open_(std::move(open)), onFailure_(std::move(onFailure)), worker_([this] { Run(); }) {}

HistoryKeeper::~HistoryKeeper() {
  {
    std::lock_guard lock(mutex_);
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
      opened_ = true;
      try {
        store_ = open_();
      } catch (const std::exception& error) {
        Fail(error.what());
      }
    }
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
  idle_.wait(lock, [this] { return tasks_.empty() && !running_; });
}

// Each task sets its promise whatever happens, so a caller waiting on it is never left waiting.
std::shared_future<PriorAdds> HistoryKeeper::Prior(const std::string& top, AddMode mode) {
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

void HistoryKeeper::Record(AddRecord add, const HistoryLimits& limits) {
  auto shared = std::make_shared<AddRecord>(std::move(add));
  Post([shared, limits](AddHistory* store) {
    if (store != nullptr) store->Record(*shared, limits);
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
