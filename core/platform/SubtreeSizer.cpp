// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SubtreeSizer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/SaturatingSum.h"

namespace platform {

namespace {

// Files of one directory stat'ed by the thread that reads it before the rest goes out in
// batches of this many to the other threads. Big enough that a batch outweighs handing it on.
constexpr std::size_t kBatchFiles = 1024;

std::atomic<int> workerCountSetting{0};

// Files of one directory handed to another thread: NUL-separated names and their places in
// the directory's listing.
struct NameBatch {
  std::string names;
  std::vector<std::uint32_t> positions;
};

// A directory to open and read (batch null), or a batch of its files to stat.
struct Task {
  SizedFolder* folder;
  NameBatch* batch;
};

void RecordOwnFailure(SizedFolder::Summing& folder, std::uint32_t position, int error) {
  const std::uint64_t failure = (std::uint64_t{position} << 32) | static_cast<std::uint32_t>(error);
  std::uint64_t seen = folder.firstOwnFailure.load(std::memory_order_relaxed);
  while (failure < seen &&
         !folder.firstOwnFailure.compare_exchange_weak(seen, failure, std::memory_order_relaxed)) {
  }
}

// With files of several names counted once: the folder's own names of such files and the
// sets its subfolders handed up (those summed without a failure, whose totals it takes) are
// merged into its own set, each file once, and every repeat is taken off the total, which
// counted each name. Nothing is done, and nothing kept, where no such file was met. The
// subfolders' sets are freed: only a folder whose parent is not yet summed holds one.
std::uint64_t CountLinksOnce(SizedFolder::Summing& folder, std::uint64_t total) {
  std::vector<LinkedFile>& merged = folder.linked;
  auto& below = folder.linkedBelow;
  if (below.empty() && merged.empty()) return total;
  if (merged.empty() && below.size() == 1) {
    merged = std::move(below.front().second);  // already one set: nothing repeats
    below.clear();
    return total;
  }
  // The subfolders' sets in the order of the subfolders (by name), whatever order they were
  // summed in, so that a file whose names were stat'ed with different sizes keeps the same
  // one in every run.
  std::sort(below.begin(), below.end(),
            [](const auto& a, const auto& b) { return a.first->Name() < b.first->Name(); });
  // The folder's own names sorted, then each subfolder's set (sorted already) after them: runs
  // merged in pairs, so a set passes through n log(runs) comparisons, not a sort of its own.
  std::sort(merged.begin(), merged.end());
  std::size_t count = merged.size();
  for (const auto& set : below) count += set.second.size();
  merged.reserve(count);
  std::vector<std::size_t> runs;  // where each run starts
  if (!merged.empty()) runs.push_back(0);
  for (auto& set : below) {
    runs.push_back(merged.size());
    merged.insert(merged.end(), set.second.begin(), set.second.end());
    std::vector<LinkedFile>().swap(set.second);
  }
  below.clear();
  while (runs.size() > 1) {
    std::vector<std::size_t> next;
    for (std::size_t i = 0; i < runs.size(); i += 2) {
      next.push_back(runs[i]);
      if (i + 1 == runs.size()) break;
      const std::size_t end = i + 2 < runs.size() ? runs[i + 2] : merged.size();
      std::inplace_merge(merged.begin() + static_cast<std::ptrdiff_t>(runs[i]),
                         merged.begin() + static_cast<std::ptrdiff_t>(runs[i + 1]),
                         merged.begin() + static_cast<std::ptrdiff_t>(end));
    }
    runs.swap(next);
  }
  std::uint64_t repeats = 0;
  auto kept = merged.begin();
  for (auto it = merged.begin() + 1; it != merged.end(); ++it) {
    if (*it == *kept) {
      repeats = SaturatingAdd(repeats, it->size);
    } else {
      *++kept = *it;
    }
  }
  merged.erase(kept + 1, merged.end());
  if (merged.size() < merged.capacity() / 2) merged.shrink_to_fit();  // many repeats went
  // A total that reached the largest value no longer says what was added: it stays there.
  return total == kSaturatedSize ? total : total - std::min(total, repeats);
}

// The folder's result once everything below it is summed: the same a fresh sum would give.
// Such a sum stops at the first failure, looking at a folder's own entries before entering
// any subfolder, and at subfolders in the order they were listed. Its subfolders go into
// one array of the tree's (worker's part); its set of files with several names, when it has
// one and no failure, to its parent. Returns its failure, for the caller to put where
// summing was.
const SizedFolder* Complete(SizedFolder& folder, SizedFolder::Summing& summing, SizedTree& tree,
                            int worker) {
  using Child = SizedFolder::Summing::Child;
  std::vector<Child>& children = summing.children;
  std::erase_if(children, [](const Child& child) {
    return child.folder->state == SizedFolder::State::kNotAFolder;
  });
  std::sort(children.begin(), children.end(),
            [](const Child& a, const Child& b) { return a.folder->Name() < b.folder->Name(); });
  std::uint64_t total = summing.fileBytes.load(std::memory_order_relaxed);
  const SizedFolder* failure = nullptr;
  std::uint32_t failurePosition = std::numeric_limits<std::uint32_t>::max();
  bool allOpened = true;
  for (const auto& [child, position] : children) {
    const SizedFolder* childFailure = nullptr;
    if (child->state == SizedFolder::State::kSummed) {
      // What could be read below a failure counts too: an add that goes on past unreadable
      // folders shows it as the least the folder holds.
      total = SaturatingAdd(total, child->total);
      if (child->failure == nullptr) continue;
      childFailure = child->failure;
    } else {  // kOpenFailed
      allOpened = false;
      childFailure = child;
    }
    if (position < failurePosition) {
      failurePosition = position;
      failure = childFailure;
    }
  }
  const std::uint64_t own = summing.firstOwnFailure.load(std::memory_order_relaxed);
  if (own != SizedFolder::kNoFailure) {
    folder.error = static_cast<int>(own & 0xffffffffu);
    failure = &folder;
  }
  if (!children.empty()) {
    SizedFolder::ChildList* kept = tree.NewChildren(worker, children.size());
    auto** at = reinterpret_cast<const SizedFolder**>(kept + 1);
    for (const Child& child : children) *at++ = child.folder;
    folder.children = kept;
  }
  folder.total = CountLinksOnce(summing, total);
  folder.listingComplete = own == SizedFolder::kNoFailure && allOpened;
  folder.state = SizedFolder::State::kSummed;
  if (!summing.linked.empty() && failure == nullptr && folder.parent != nullptr) {
    // Its parent takes its total, so it merges this set (siblings may hand theirs at once).
    SizedFolder::Summing& above = *folder.parent->summing;
    above.Lock();
    above.linkedBelow.emplace_back(&folder, std::move(summing.linked));
    above.Unlock();
  }
  return failure;
}

}  // namespace

int SizeWorkerCount() {
  if (int set = workerCountSetting.load(); set > 0) return set;
  return std::max(1, ProcessorsForSums());
}

void SetSizeWorkerCount(int threads) { workerCountSetting.store(std::max(0, threads)); }

// The threads and the work of one sum at a time. Work is a stack shared by all threads, so
// the pool goes depth-first, which keeps few directories open: a directory stays open only
// while subdirectories of it wait to be opened or batches of its files to be stat'ed.
class SubtreeSizer::Pool {
 public:
  explicit Pool(int threads) : workers_(static_cast<std::size_t>(threads)) {
    for (int i = 1; i < threads; ++i) helpers_.emplace_back([this, i] { HelperLoop(i); });
  }

  ~Pool() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& helper : helpers_) helper.join();
  }

  int Threads() const { return static_cast<int>(workers_.size()); }

  struct Job {
    SizedTree* tree = nullptr;
    DirectoryLister* lister = nullptr;
    std::size_t inlineFiles = 0;  // files a directory's reader stats itself before batching
    SizeRules rules;
    std::mutex failureMutex;
    std::exception_ptr failure;
    std::atomic<std::size_t> foldersRead{0};
  };

  static constexpr std::chrono::milliseconds kProgressInterval{30};

  // Sums the tree below top, open as handle (the lister's), with the calling thread as
  // worker 0.
  void Run(Job& job, SizedFolder& top, DirectoryHandle handle,
           const std::function<void(std::size_t)>& progress) {
    SizedFolder::Summing& summing = NewSumming(0);
    summing.handle = handle;
    summing.ownsHandle = false;
    top.summing = &summing;
    std::unique_lock lock(mutex_);
    job_ = &job;
    stack_.push_back(Task{&top, nullptr});
    auto nextTell = std::chrono::steady_clock::now() + kProgressInterval;
    auto tell = [&] {
      lock.unlock();
      try {
        progress(job.foldersRead.load(std::memory_order_relaxed));
      } catch (...) {
        std::lock_guard failureLock(job.failureMutex);
        if (!job.failure) job.failure = std::current_exception();
      }
      lock.lock();
      nextTell = std::chrono::steady_clock::now() + kProgressInterval;
    };
    auto ready = [&] { return !stack_.empty() || busy_ == 0; };
    for (;;) {
      if (progress) {
        if (!wake_.wait_until(lock, nextTell, ready)) {
          tell();
          continue;
        }
        if (std::chrono::steady_clock::now() >= nextTell) tell();
        if (!ready()) continue;
      } else {
        wake_.wait(lock, ready);
      }
      if (stack_.empty()) break;
      Task task = stack_.back();
      stack_.pop_back();
      ++busy_;
      lock.unlock();
      Execute(task, 0);
      lock.lock();
      --busy_;
    }
    job_ = nullptr;
    lock.unlock();
    // Every thread is idle now: what the folders kept while summing goes (after a failure,
    // also what folders still point at: that tree is not kept), and so do the workers'
    // buffers, which would otherwise stay for the walk that reads the tree.
    for (Worker& worker : workers_) worker = Worker{};
    if (job.failure) std::rethrow_exception(job.failure);
  }

 private:
  struct alignas(64) Worker {
    std::vector<char> scratch;  // the lister's, for its listings
    std::vector<SizedFolder::Summing::Child> found;
    std::vector<FileStat> stats;
    std::vector<LinkedFile> linked;  // a batch's files of several names
    // What folders keep while summing: all this worker made in this sum, and those given back
    // to it (by whichever worker made them) for its next folders.
    std::vector<std::unique_ptr<SizedFolder::Summing>> owned;
    std::vector<SizedFolder::Summing*> spare;
  };

  SizedFolder::Summing& NewSumming(int index) {
    Worker& worker = workers_[static_cast<std::size_t>(index)];
    if (worker.spare.empty())
      return *worker.owned.emplace_back(std::make_unique<SizedFolder::Summing>());
    SizedFolder::Summing& summing = *worker.spare.back();
    worker.spare.pop_back();
    summing.ownsHandle = true;
    summing.handle = 0;
    summing.pending.store(1, std::memory_order_relaxed);
    summing.handleUsers.store(0, std::memory_order_relaxed);
    summing.fileBytes.store(0, std::memory_order_relaxed);
    summing.firstOwnFailure.store(SizedFolder::kNoFailure, std::memory_order_relaxed);
    return summing;
  }

  void GiveBack(SizedFolder::Summing& summing, int index) {
    // A folder of very many subfolders or linked files leaves no large buffer behind.
    constexpr std::size_t kKept = 4096;
    summing.children.clear();
    if (summing.children.capacity() > kKept) {
      std::vector<SizedFolder::Summing::Child>().swap(summing.children);
    }
    summing.linked.clear();
    if (summing.linked.capacity() > kKept) std::vector<LinkedFile>().swap(summing.linked);
    summing.linkedBelow.clear();
    workers_[static_cast<std::size_t>(index)].spare.push_back(&summing);
  }

  // What one listing gives, as it comes: subfolders found, sizes added, the files whose
  // sizes need a stat gathered into batches, the first batch stat'ed at once, later ones
  // (with more than one thread) handed to the pool.
  class Reading final : public ListingSink {
   public:
    Reading(Pool& pool, SizedFolder& folder, int index)
        : pool_(pool), folder_(folder), summing_(*folder.summing), index_(index) {}

    void Entry(const ListingEntry& entry) override {
      const std::uint32_t here = position_++;
      switch (entry.kind) {
        case ListingEntry::Kind::kFolder:
          found().push_back({&pool_.NewChild(folder_, entry.name, index_), here});
          return;
        case ListingEntry::Kind::kFile:
          bytes_ = SaturatingAdd(bytes_, entry.size);
          return;
        case ListingEntry::Kind::kUnsized:
          break;
      }
      if (batch_ == nullptr) {
        batch_ = new NameBatch;
        batch_->names.reserve(kBatchFiles * 24);
        batch_->positions.reserve(kBatchFiles);
      }
      batch_->names.append(entry.name).push_back('\0');
      batch_->positions.push_back(here);
      if (batch_->positions.size() < kBatchFiles) return;
      if (statted_ < pool_.job_->inlineFiles) {
        statted_ += batch_->positions.size();
        pool_.StatBatch(folder_, *batch_, found(), index_);
        batch_->names.clear();
        batch_->positions.clear();
        return;
      }
      summing_.pending.fetch_add(1, std::memory_order_relaxed);
      summing_.handleUsers.fetch_add(1, std::memory_order_relaxed);
      pool_.Push({Task{&folder_, batch_}});
      batch_ = nullptr;
    }

    // After the listing: the files still gathered, and the listing's own bytes.
    void Finish() {
      if (batch_ != nullptr) {
        if (!batch_->positions.empty()) pool_.StatBatch(folder_, *batch_, found(), index_);
        delete batch_;
        batch_ = nullptr;
      }
      SaturatingAdd(summing_.fileBytes, bytes_);
    }

    ~Reading() { delete batch_; }

    std::uint32_t Position() const { return position_; }

   private:
    std::vector<SizedFolder::Summing::Child>& found() {
      return pool_.workers_[static_cast<std::size_t>(index_)].found;
    }

    Pool& pool_;
    SizedFolder& folder_;
    SizedFolder::Summing& summing_;
    int index_;
    std::uint32_t position_ = 0;
    std::uint64_t bytes_ = 0;
    std::size_t statted_ = 0;
    NameBatch* batch_ = nullptr;
  };

  void HelperLoop(int index) {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || !stack_.empty(); });
      if (stop_) return;
      Task task = stack_.back();
      stack_.pop_back();
      ++busy_;
      lock.unlock();
      Execute(task, index);
      lock.lock();
      if (--busy_ == 0 && stack_.empty()) wake_.notify_all();  // the caller waits for this
    }
  }

  void Execute(const Task& task, int index) {
    try {
      if (task.batch == nullptr) {
        // A folder with a single subfolder hands it straight on to the same thread: a long
        // chain of folders is read without waking another thread for every level.
        for (SizedFolder* next = task.folder; next != nullptr;) next = ReadFolder(*next, index);
      } else {
        std::vector<SizedFolder::Summing::Child> found;
        StatBatch(*task.folder, *task.batch, found, index);
        delete task.batch;
        AdoptAndQueue(*task.folder, found);
        ReleaseHandle(*task.folder);
        Finish(task.folder, index);
      }
    } catch (...) {
      // Out of memory or threads: the sum as a whole fails (what is left open stays open).
      std::lock_guard lock(job_->failureMutex);
      if (!job_->failure) job_->failure = std::current_exception();
    }
  }

  // Returns the folder's only subfolder when the caller is to read it next, else null.
  SizedFolder* ReadFolder(SizedFolder& folder, int index) {
    Job& job = *job_;
    job.foldersRead.fetch_add(1, std::memory_order_relaxed);
    if (folder.parent != nullptr) {
      const OpenedFolder opened = job.lister->OpenChild(folder);
      ReleaseHandle(*folder.parent);
      if (opened.outcome != OpenedFolder::Outcome::kOpened) {
        if (opened.outcome == OpenedFolder::Outcome::kNotAFolder) {
          folder.state = SizedFolder::State::kNotAFolder;
        } else {
          folder.state = SizedFolder::State::kOpenFailed;
          folder.error = opened.error;
        }
        Finish(&folder, index);
        return nullptr;
      }
      folder.summing->handle = opened.handle;
    }
    SizedFolder::Summing& summing = *folder.summing;
    summing.handleUsers.store(1, std::memory_order_relaxed);
    Record(folder, job.lister->FactsOf(folder, summing.handle, job.rules));

    Worker& worker = workers_[static_cast<std::size_t>(index)];
    worker.found.clear();
    Reading reading(*this, folder, index);
    if (int error = job.lister->List(summing.handle, worker.scratch, reading); error != 0)
      RecordOwnFailure(summing, reading.Position(), error);
    reading.Finish();

    SizedFolder* next = AdoptAndQueue(folder, worker.found, /*keepSingle=*/true);
    ReleaseHandle(folder);
    Finish(&folder, index);
    return next;
  }

  static void Record(SizedFolder& folder, const FolderFacts& facts) {
    folder.identityKnown = facts.identityKnown;
    folder.device = facts.device;
    folder.inode = facts.inode;
    folder.attributesRead = facts.attributesRead;
    folder.attributes = facts.attributes;
  }

  // The files of a batch, stat'ed by the lister: their sizes, or the folders they are.
  void StatBatch(SizedFolder& folder, const NameBatch& batch,
                 std::vector<SizedFolder::Summing::Child>& found, int index) {
    Worker& worker = workers_[static_cast<std::size_t>(index)];
    std::vector<FileStat>& stats = worker.stats;
    std::vector<LinkedFile>& linked = worker.linked;
    linked.clear();
    const bool linksOnce = job_->rules.linksOnce;
    stats.assign(batch.positions.size(), FileStat{});
    SizedFolder::Summing& summing = *folder.summing;
    job_->lister->StatFiles(summing.handle, batch.names.data(), stats.size(), stats.data());
    std::uint64_t bytes = 0;
    const char* name = batch.names.data();
    for (std::size_t i = 0; i < stats.size(); ++i) {
      const FileStat& stat = stats[i];
      switch (stat.kind) {
        case FileStat::Kind::kFile:
          bytes = SaturatingAdd(bytes, stat.size);
          if (stat.links > 1 && linksOnce) linked.push_back({stat.device, stat.inode, stat.size});
          break;
        case FileStat::Kind::kFolder:
          found.push_back({&NewChild(folder, name, index), batch.positions[i]});
          break;
        case FileStat::Kind::kFailed:
          RecordOwnFailure(summing, batch.positions[i], stat.error);
          break;
        case FileStat::Kind::kOther:
        case FileStat::Kind::kGone:
          break;
      }
      name += std::char_traits<char>::length(name) + 1;
    }
    SaturatingAdd(summing.fileBytes, bytes);
    if (!linked.empty()) {
      // Batches of one folder may run at once.
      summing.Lock();
      summing.linked.insert(summing.linked.end(), linked.begin(), linked.end());
      summing.Unlock();
    }
  }

  SizedFolder& NewChild(SizedFolder& parent, std::string_view name, int index) {
    SizedTree& tree = *job_->tree;
    SizedFolder& child = tree.NewFolder(index, name);
    child.summing = &NewSumming(index);
    child.parent = &parent;
    return child;
  }

  // Subfolders found by the reader of folder, or by a batch of its files (entries of unknown
  // type), which may run at the same time as the reader: hence the lock. Called while the
  // caller still holds its share of pending and handleUsers, so folder cannot complete
  // meanwhile. With keepSingle, a lone subfolder is not queued but returned, for the caller
  // to read.
  SizedFolder* AdoptAndQueue(SizedFolder& folder,
                             const std::vector<SizedFolder::Summing::Child>& found,
                             bool keepSingle = false) {
    if (found.empty()) return nullptr;
    SizedFolder::Summing& summing = *folder.summing;
    summing.Lock();
    summing.children.insert(summing.children.end(), found.begin(), found.end());
    summing.Unlock();
    const auto count = static_cast<std::uint32_t>(found.size());
    summing.pending.fetch_add(count, std::memory_order_relaxed);
    summing.handleUsers.fetch_add(count, std::memory_order_relaxed);
    if (keepSingle && count == 1) return found.front().folder;
    std::vector<Task> tasks;
    tasks.reserve(found.size());
    // Reversed, so that the stack hands them out in the order they were listed.
    for (auto it = found.rbegin(); it != found.rend(); ++it)
      tasks.push_back(Task{it->folder, nullptr});
    Push(std::move(tasks));
    return nullptr;
  }

  void Push(std::vector<Task> tasks) {
    const std::size_t count = tasks.size();
    {
      std::lock_guard lock(mutex_);
      stack_.insert(stack_.end(), tasks.begin(), tasks.end());
    }
    if (count == 1) {
      wake_.notify_one();
    } else {
      wake_.notify_all();
    }
  }

  void ReleaseHandle(SizedFolder& folder) {
    SizedFolder::Summing& summing = *folder.summing;
    if (summing.handleUsers.fetch_sub(1, std::memory_order_acq_rel) == 1 && summing.ownsHandle) {
      job_->lister->Close(summing.handle);
    }
  }

  // One piece of folder's work is done; the last one completes it, and so on upwards. A
  // folder done (summed, or not opened) gives back what it kept while summing, and its
  // failure takes that place.
  void Finish(SizedFolder* folder, int index) {
    for (SizedFolder* f = folder; f != nullptr; f = f->parent) {
      SizedFolder::Summing& summing = *f->summing;
      if (summing.pending.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
      const SizedFolder* failure = f->state == SizedFolder::State::kPending
                                       ? Complete(*f, summing, *job_->tree, index)
                                       : nullptr;
      f->failure = failure;
      GiveBack(summing, index);
    }
  }

  std::vector<Worker> workers_;  // index 0 is the thread that calls Run
  std::vector<std::thread> helpers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Task> stack_;
  int busy_ = 0;
  bool stop_ = false;
  Job* job_ = nullptr;
};

SubtreeSizer::SubtreeSizer(int threads) : pool_(std::make_unique<Pool>(std::max(1, threads))) {}

SubtreeSizer::~SubtreeSizer() = default;

int SubtreeSizer::Threads() const { return pool_->Threads(); }

std::unique_ptr<SizedTree> SubtreeSizer::Sum(DirectoryLister& lister,
                                             const std::function<void(std::size_t)>& progress,
                                             SizeRules rules) {
  Pool::Job job;
  job.lister = &lister;
  job.rules = rules;
  job.inlineFiles = pool_->Threads() > 1 ? kBatchFiles : std::numeric_limits<std::size_t>::max();

  auto tree = std::make_unique<SizedTree>(pool_->Threads());
  SizedFolder& top = tree->NewFolder(0, {});
  tree->SetTop(top);
  job.tree = tree.get();
  pool_->Run(job, top, lister.Top(), progress);
  return tree;
}

}  // namespace platform
