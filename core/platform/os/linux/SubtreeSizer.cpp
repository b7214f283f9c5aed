// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/linux/SubtreeSizer.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <limits>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <vector>

#include "platform/FsError.h"
#include "platform/os/linux/DirectoryReader.h"
#include "platform/os/linux/FileIdentity.h"
#include "platform/os/linux/MountTable.h"
#include "platform/os/posix/SaturatingSum.h"
#include "platform/os/posix/SystemError.h"

namespace platform::posix {

namespace {

// Files of one directory stat'ed by the thread that reads it before the rest goes out in
// batches of this many to the other threads. Big enough that a batch outweighs handing it on.
constexpr std::size_t kBatchFiles = 1024;

std::atomic<int> workerCountSetting{0};

// File systems that give every directory of one mount the mount's device number, so that
// the mount table alone tells where another file system begins. Elsewhere (btrfs subvolumes,
// network and FUSE file systems) every directory is checked as it is entered.
bool KeepsOneDeviceNumber(long type) {
  switch (static_cast<unsigned long>(type)) {
    case EXT4_SUPER_MAGIC:  // ext2 and ext3 too
    case XFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:  // directories carry the overlay's device
    case F2FS_SUPER_MAGIC:
    case MSDOS_SUPER_MAGIC:
    case EXFAT_SUPER_MAGIC:
    case 0x7366746eUL:  // ntfs3
    case 0x3153464aUL:  // jfs
      return true;
    default:
      return false;
  }
}

// The mount points below the top of a sum, as paths relative to it: a subdirectory is
// checked for being a mount root only when it is one of them.
class MountPointsBelow {
 public:
  // False when the top's place or the mount table cannot be read: then nothing can be ruled
  // out and every directory must be checked.
  bool Read(int topFd) {
    std::string top;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", topFd);
    std::vector<char> buffer(4096);
    for (;;) {
      ssize_t n = ::readlink(link, buffer.data(), buffer.size());
      if (n < 0) return false;
      if (static_cast<std::size_t>(n) < buffer.size()) {
        top.assign(buffer.data(), static_cast<std::size_t>(n));
        break;
      }
      buffer.resize(buffer.size() * 2);
    }
    if (top.empty() || top[0] != '/') return false;
    std::vector<MountEntry> mounts;
    try {
      mounts = ReadMountInfo("/proc/self/mountinfo");
    } catch (const FsError&) {
      return false;
    }
    const std::string prefix = top == "/" ? "/" : top + "/";
    for (const MountEntry& mount : mounts) {
      const std::string& point = mount.mountPoint;
      if (point.size() > prefix.size() && point.compare(0, prefix.size(), prefix) == 0) {
        paths_.push_back(point.substr(prefix.size()));
      }
    }
    // The views below point into paths_, which no longer changes.
    for (const std::string& path : paths_) {
      relative_.insert(path);
      std::size_t slash = path.rfind('/');
      names_.insert(slash == std::string::npos ? std::string_view(path)
                                               : std::string_view(path).substr(slash + 1));
    }
    return true;
  }

  // True when the directory name inside parent is a mount point.
  bool Contains(const SizedFolder& parent, std::string_view name) const {
    if (names_.empty() || !names_.contains(name)) return false;
    std::vector<std::string_view> chain{name};
    for (const SizedFolder* f = &parent; f->parent != nullptr; f = f->parent)
      chain.push_back(f->name);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      if (!path.empty()) path += '/';
      path += *it;
    }
    return relative_.contains(path);
  }

 private:
  std::vector<std::string> paths_;
  std::unordered_set<std::string_view> relative_;
  std::unordered_set<std::string_view> names_;
};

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

void RecordOwnFailure(SizedFolder& folder, std::uint32_t position, int error) {
  const std::uint64_t failure = (std::uint64_t{position} << 32) | static_cast<std::uint32_t>(error);
  std::uint64_t seen = folder.firstOwnFailure.load(std::memory_order_relaxed);
  while (failure < seen &&
         !folder.firstOwnFailure.compare_exchange_weak(seen, failure, std::memory_order_relaxed)) {
  }
}

// The folder's result once everything below it is summed: the same a fresh sum would give.
// Such a sum stops at the first failure, looking at a folder's own entries before entering
// any subfolder, and at subfolders in the order they were listed.
void Complete(SizedFolder& folder) {
  std::vector<SizedFolder*>& children = folder.children;
  std::erase_if(children, [](const SizedFolder* child) {
    return child->state == SizedFolder::State::kNotAFolder;
  });
  std::sort(children.begin(), children.end(),
            [](const SizedFolder* a, const SizedFolder* b) { return a->name < b->name; });
  std::uint64_t total = folder.fileBytes.load(std::memory_order_relaxed);
  const SizedFolder* failure = nullptr;
  std::uint32_t failurePosition = std::numeric_limits<std::uint32_t>::max();
  bool allOpened = true;
  for (const SizedFolder* child : children) {
    const SizedFolder* childFailure = nullptr;
    if (child->state == SizedFolder::State::kSummed) {
      if (child->failure == nullptr) {
        total = SaturatingAdd(total, child->total);
        continue;
      }
      childFailure = child->failure;
    } else {  // kOpenFailed
      allOpened = false;
      childFailure = child;
    }
    if (child->position < failurePosition) {
      failurePosition = child->position;
      failure = childFailure;
    }
  }
  const std::uint64_t own = folder.firstOwnFailure.load(std::memory_order_relaxed);
  if (own != SizedFolder::kNoFailure) {
    folder.error = static_cast<int>(own & 0xffffffffu);
    failure = &folder;
  }
  folder.total = total;
  folder.failure = failure;
  folder.listingComplete = own == SizedFolder::kNoFailure && allOpened;
  folder.state = SizedFolder::State::kSummed;
}

}  // namespace

int SizeWorkerCount() {
  if (int set = workerCountSetting.load(); set > 0) return set;
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  if (::sched_getaffinity(0, sizeof cpus, &cpus) == 0) return std::max(1, CPU_COUNT(&cpus));
  return std::max(1u, std::thread::hardware_concurrency());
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
    dev_t device = 0;
    bool checkEveryDirectory = false;
    MountPointsBelow mountPoints;
    std::size_t inlineFiles = 0;  // files a directory's reader stats itself before batching
    std::mutex failureMutex;
    std::exception_ptr failure;
    std::atomic<std::size_t> foldersRead{0};
  };

  static constexpr std::chrono::milliseconds kProgressInterval{30};

  // Sums the tree below top (whose fd is set) with the calling thread as worker 0.
  void Run(Job& job, SizedFolder& top, const std::function<void(std::size_t)>& progress) {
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
    if (job.failure) std::rethrow_exception(job.failure);
  }

 private:
  struct alignas(64) Worker {
    std::vector<char> buffer;
    std::vector<SizedFolder*> found;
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
        std::vector<SizedFolder*> found;
        StatBatch(*task.folder, *task.batch, found, index);
        delete task.batch;
        AdoptAndQueue(*task.folder, found);
        ReleaseFd(*task.folder);
        Finish(task.folder);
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
      SizedFolder& parent = *folder.parent;
      int fd =
          ::openat(parent.fd, folder.name.data(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      int error = errno;
      ReleaseFd(parent);
      if (fd < 0) {
        // Gone, or replaced by a link or a file since it was listed: no folder below us now.
        if (error == ENOENT || error == ELOOP || error == ENOTDIR) {
          folder.state = SizedFolder::State::kNotAFolder;
        } else {
          folder.state = SizedFolder::State::kOpenFailed;
          folder.error = error;
        }
        Finish(&folder);
        return nullptr;
      }
      if (job.checkEveryDirectory || folder.mountCandidate) {
        FileIdentity identity;
        int identityError = IdentityOf(fd, "", identity);
        if (identityError != 0 || identity.device != job.device || identity.mountRoot ||
            (folder.mountCandidate && !identity.mountRootKnown)) {
          ::close(fd);
          if (identityError != 0) {
            folder.state = SizedFolder::State::kOpenFailed;
            folder.error = identityError;
          } else {
            folder.state = SizedFolder::State::kNotAFolder;  // another mount
          }
          Finish(&folder);
          return nullptr;
        }
      }
      folder.fd = fd;
    }
    folder.fdUsers.store(1, std::memory_order_relaxed);

    Worker& worker = workers_[static_cast<std::size_t>(index)];
    std::vector<SizedFolder*>& found = worker.found;
    found.clear();
    std::uint64_t bytes = 0;
    std::uint32_t position = 0;
    std::size_t statted = 0;
    NameBatch* batch = nullptr;
    DirectoryReader reader(folder.fd, worker.buffer);
    const char* name;
    unsigned char type;
    while (reader.Next(name, type)) {
      const std::uint32_t here = position++;
      if (type == DT_DIR) {
        found.push_back(&NewChild(folder, name, here, index));
        continue;
      }
      if (type != DT_REG && type != DT_UNKNOWN) continue;  // links, devices, sockets, pipes
      if (statted < job.inlineFiles) {
        ++statted;
        Examine(folder, name, here, bytes, found, index);
        continue;
      }
      if (batch == nullptr) {
        batch = new NameBatch;
        batch->names.reserve(kBatchFiles * 24);
        batch->positions.reserve(kBatchFiles);
      }
      batch->names.append(name).push_back('\0');
      batch->positions.push_back(here);
      if (batch->positions.size() == kBatchFiles) {
        folder.pending.fetch_add(1, std::memory_order_relaxed);
        folder.fdUsers.fetch_add(1, std::memory_order_relaxed);
        Push({Task{&folder, batch}});
        batch = nullptr;
      }
    }
    // A directory removed while it is read counts as absent, as everywhere: what was read stays.
    if (reader.Error() != 0 && reader.Error() != ENOENT)
      RecordOwnFailure(folder, position, reader.Error());
    if (batch != nullptr) {
      StatBatch(folder, *batch, found, index);
      delete batch;
    }
    SaturatingAdd(folder.fileBytes, bytes);

    SizedFolder* next = AdoptAndQueue(folder, found, /*keepSingle=*/true);
    ReleaseFd(folder);
    Finish(&folder);
    return next;
  }

  void StatBatch(SizedFolder& folder, const NameBatch& batch, std::vector<SizedFolder*>& found,
                 int index) {
    std::uint64_t bytes = 0;
    const char* name = batch.names.data();
    for (std::uint32_t position : batch.positions) {
      Examine(folder, name, position, bytes, found, index);
      name += std::char_traits<char>::length(name) + 1;
    }
    SaturatingAdd(folder.fileBytes, bytes);
  }

  // A regular file (or an entry of unknown type) of folder: its size, or the folder it is.
  void Examine(SizedFolder& folder, const char* name, std::uint32_t position, std::uint64_t& bytes,
               std::vector<SizedFolder*>& found, int index) {
    struct stat st {};
    if (::fstatat(folder.fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) RecordOwnFailure(folder, position, errno);  // ENOENT: removed meanwhile
      return;
    }
    if (S_ISREG(st.st_mode)) {
      bytes = SaturatingAdd(bytes, static_cast<std::uint64_t>(st.st_size));
    } else if (S_ISDIR(st.st_mode)) {
      found.push_back(&NewChild(folder, name, position, index));
    }
  }

  SizedFolder& NewChild(SizedFolder& parent, std::string_view name, std::uint32_t position,
                        int index) {
    SizedTree& tree = *job_->tree;
    SizedFolder& child = tree.NewFolder(index);
    child.name = tree.StoreName(index, name);
    child.parent = &parent;
    child.position = position;
    child.mountCandidate = job_->mountPoints.Contains(parent, child.name);
    return child;
  }

  // Subfolders found by the reader of folder, or by a batch of its files (entries of unknown
  // type), which may run at the same time as the reader: hence the lock. Called while the
  // caller still holds its share of pending and fdUsers, so folder cannot complete meanwhile.
  // With keepSingle, a lone subfolder is not queued but returned, for the caller to read.
  SizedFolder* AdoptAndQueue(SizedFolder& folder, const std::vector<SizedFolder*>& found,
                             bool keepSingle = false) {
    if (found.empty()) return nullptr;
    while (folder.childrenLock.test_and_set(std::memory_order_acquire)) {
    }
    folder.children.insert(folder.children.end(), found.begin(), found.end());
    folder.childrenLock.clear(std::memory_order_release);
    const auto count = static_cast<std::uint32_t>(found.size());
    folder.pending.fetch_add(count, std::memory_order_relaxed);
    folder.fdUsers.fetch_add(count, std::memory_order_relaxed);
    if (keepSingle && count == 1) return found.front();
    std::vector<Task> tasks;
    tasks.reserve(found.size());
    // Reversed, so that the stack hands them out in the order they were listed.
    for (auto it = found.rbegin(); it != found.rend(); ++it) tasks.push_back(Task{*it, nullptr});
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

  static void ReleaseFd(SizedFolder& folder) {
    if (folder.fdUsers.fetch_sub(1, std::memory_order_acq_rel) == 1 && folder.ownsFd) {
      ::close(folder.fd);
    }
  }

  // One piece of folder's work is done; the last one completes it, and so on upwards.
  static void Finish(SizedFolder* folder) {
    for (SizedFolder* f = folder; f != nullptr; f = f->parent) {
      if (f->pending.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
      if (f->state == SizedFolder::State::kPending) Complete(*f);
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

std::unique_ptr<SizedTree> SubtreeSizer::Sum(int topFd, const std::string& topPath,
                                             const std::function<void(std::size_t)>& progress) {
  struct stat st {};
  if (::fstat(topFd, &st) != 0) throw SystemError(topPath, errno);
  Pool::Job job;
  job.device = st.st_dev;
  struct statfs fsInfo {};
  const bool oneDevice = ::fstatfs(topFd, &fsInfo) == 0 && KeepsOneDeviceNumber(fsInfo.f_type);
  job.checkEveryDirectory = !oneDevice || !job.mountPoints.Read(topFd);
  job.inlineFiles = pool_->Threads() > 1 ? kBatchFiles : std::numeric_limits<std::size_t>::max();

  auto tree = std::make_unique<SizedTree>(pool_->Threads());
  SizedFolder& top = tree->NewFolder(0);
  top.fd = topFd;
  top.ownsFd = false;
  tree->SetTop(top);
  job.tree = tree.get();
  pool_->Run(job, top, progress);
  return tree;
}

}  // namespace platform::posix
