// SPDX-License-Identifier: GPL-3.0-or-later
// quillmo_bench_tree: writes one of the benchmark trees, the same every time.
//
//   quillmo_bench_tree wide DIR   ~20,000 folders, ~200,000 files, depth 4
//   quillmo_bench_tree deep DIR   ~20,000 folders, ~100,000 files, depth 14
//   quillmo_bench_tree flat DIR   one folder of 200,000 files beside a few small ones
//   quillmo_bench_tree big DIR    ~100,000 folders, ~200,000 files, depth 5 (the window's long add)
//   quillmo_bench_tree huge DIR   ~411,000 folders, ~820,000 files, depth 5
//   quillmo_bench_tree million DIR ~1,111,000 folders, ~2,200,000 files, depth 6 (put it on a
//   tmpfs)
//
// DIR must not exist yet. Folder names mix Japanese text (full- and half-width), blanks and
// brackets; some folders start with a dot, some are named "System Volume Information" (the
// engine neither lists nor enters them, but they count in their parent's size); some folders
// hold symbolic links that a size must not follow (to the parent, to the tree's top, to a
// file, to nothing). Files are sparse: their lengths vary from 0 to 64 MiB while the tree
// takes little disk space. Prints what it made.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// splitmix64: small, fast and the same on every machine.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  std::uint64_t Below(std::uint64_t n) { return Next() % n; }

 private:
  std::uint64_t state_;
};

struct Shape {
  std::vector<int> fanOut;  // subfolders of a folder at each depth (0 = the top)
  int filesPerFolder;       // on average
};

struct Counts {
  std::uint64_t folders = 0;
  std::uint64_t files = 0;
  std::uint64_t links = 0;
  std::uint64_t bytes = 0;
};

[[noreturn]] void Fail(const std::string& what, const std::string& path) {
  std::fprintf(stderr, "quillmo_bench_tree: %s %s: %s\n", what.c_str(), path.c_str(),
               std::strerror(errno));
  std::exit(1);
}

std::string FolderName(Random& random, int index, std::uint64_t serial) {
  if (index == 0 && serial % 997 == 3) return "System Volume Information";
  char buffer[96];
  switch (random.Below(20)) {
    case 0:
      std::snprintf(buffer, sizeof buffer, ".cache%d", index);
      break;
    case 1:
    case 2:
    case 3:
      std::snprintf(buffer, sizeof buffer, "資料_%04d", index);
      break;
    case 4:
    case 5:
      std::snprintf(buffer, sizeof buffer, "写真 %d", index);
      break;
    case 6:
      std::snprintf(buffer, sizeof buffer, "ﾃﾞｰﾀ%d", index);
      break;
    case 7:
      std::snprintf(buffer, sizeof buffer, "プロジェクト (%d)", index);
      break;
    case 8:
      std::snprintf(buffer, sizeof buffer, "Backup [%d]", index);
      break;
    default:
      std::snprintf(buffer, sizeof buffer, "folder%d", index);
      break;
  }
  return buffer;
}

// Mostly small files, some large ones, as in a user's folders.
std::uint64_t FileLength(Random& random) {
  switch (random.Below(10)) {
    case 0:
      return 0;
    case 1:
      return random.Below(64ULL << 20);
    case 2:
    case 3:
      return random.Below(1ULL << 20);
    default:
      return random.Below(64ULL << 10);
  }
}

void MakeFile(int dirFd, const std::string& dirPath, const char* name, std::uint64_t length,
              Counts& counts) {
  int fd = ::openat(dirFd, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) Fail("create", dirPath + "/" + name);
  if (::ftruncate(fd, static_cast<off_t>(length)) != 0) Fail("ftruncate", dirPath + "/" + name);
  ::close(fd);
  ++counts.files;
  counts.bytes += length;
}

void MakeLink(int dirFd, const std::string& dirPath, const char* name, const std::string& target,
              Counts& counts) {
  if (::symlinkat(target.c_str(), dirFd, name) != 0) Fail("symlink", dirPath + "/" + name);
  ++counts.links;
}

void Fill(int dirFd, const std::string& path, const std::string& top, int depth, const Shape& shape,
          Random& random, Counts& counts) {
  const int files =
      static_cast<int>(random.Below(static_cast<std::uint64_t>(2 * shape.filesPerFolder + 1)));
  for (int i = 0; i < files; ++i) {
    char name[64];
    if (random.Below(4) == 0) {
      std::snprintf(name, sizeof name, "画像%d.jpg", i);
    } else {
      std::snprintf(name, sizeof name, "file%d.txt", i);
    }
    MakeFile(dirFd, path, name, FileLength(random), counts);
  }
  switch (random.Below(40)) {
    case 0:
      MakeLink(dirFd, path, "親へのリンク", "..", counts);
      break;
    case 1:
      MakeLink(dirFd, path, "top", top, counts);
      break;
    case 2:
      if (files > 0) MakeLink(dirFd, path, "file-link", "file0.txt", counts);
      break;
    case 3:
      MakeLink(dirFd, path, "dangling", "nowhere", counts);
      break;
    default:
      break;
  }
  if (depth >= static_cast<int>(shape.fanOut.size())) return;
  for (int i = 0; i < shape.fanOut[static_cast<std::size_t>(depth)]; ++i) {
    std::string name = FolderName(random, i, counts.folders);
    if (::mkdirat(dirFd, name.c_str(), 0755) != 0) Fail("mkdir", path + "/" + name);
    ++counts.folders;
    int child = ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (child < 0) Fail("open", path + "/" + name);
    Fill(child, path + "/" + name, top, depth + 1, shape, random, counts);
    ::close(child);
  }
}

// One folder with very many files, and a few small folders beside them.
void FillFlat(int dirFd, const std::string& path, Random& random, Counts& counts) {
  for (int i = 0; i < 200000; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "大量のファイル%06d.dat", i);
    MakeFile(dirFd, path, name, FileLength(random), counts);
  }
  for (int i = 0; i < 20; ++i) {
    std::string name = "小さいフォルダ" + std::to_string(i);
    if (::mkdirat(dirFd, name.c_str(), 0755) != 0) Fail("mkdir", path + "/" + name);
    ++counts.folders;
    int child = ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (child < 0) Fail("open", path + "/" + name);
    for (int f = 0; f < 10; ++f)
      MakeFile(child, path + "/" + name, ("f" + std::to_string(f)).c_str(), FileLength(random),
               counts);
    ::close(child);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: quillmo_bench_tree wide|deep|flat|big|huge|million DIR\n");
    return 2;
  }
  const std::string kind = argv[1];
  std::string top = argv[2];
  while (top.size() > 1 && top.back() == '/') top.pop_back();
  Shape shape;
  if (kind == "wide") {
    shape = {{10, 11, 12, 14}, 10};
  } else if (kind == "deep") {
    shape = {{4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1}, 5};
  } else if (kind == "big") {
    shape = {{10, 10, 10, 10, 9}, 2};
  } else if (kind == "huge") {
    // The big tree four times wider at its last level (huge), and one level deeper
    // (million), with the same files a folder: how an add grows with the count of folders.
    shape = {{10, 10, 10, 10, 40}, 2};
  } else if (kind == "million") {
    shape = {{10, 10, 10, 10, 10, 10}, 2};
  } else if (kind != "flat") {
    std::fprintf(
        stderr,
        "quillmo_bench_tree: unknown tree \"%s\" (wide, deep, flat, big, huge or million)\n",
        kind.c_str());
    return 2;
  }
  if (::mkdir(top.c_str(), 0755) != 0) Fail("mkdir", top);
  int fd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail("open", top);
  Random random(kind == "wide" ? 1 : kind == "deep" ? 2 : kind == "flat" ? 3 : 4);
  Counts counts;
  counts.folders = 1;
  if (kind == "flat") {
    FillFlat(fd, top, random, counts);
  } else {
    Fill(fd, top, top, 0, shape, random, counts);
  }
  ::close(fd);
  std::printf("%s: %llu folders, %llu files, %llu links, %llu bytes\n", top.c_str(),
              static_cast<unsigned long long>(counts.folders),
              static_cast<unsigned long long>(counts.files),
              static_cast<unsigned long long>(counts.links),
              static_cast<unsigned long long>(counts.bytes));
  return 0;
}
