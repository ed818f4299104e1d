// In-process fault injection under SQLite: the system calls of its unix file layer
// (pread64, pwrite64, open, ftruncate, unlink) are replaced through
// sqlite3_vfs::xSetSystemCall, and the layer's read and sync are wrapped, so a test can
// make reads fail with EIO, come back short, writes fail, syncs fail, opens fail, the disk
// fill up, a file or folder be read-only (also for root), or one page of the database read
// back garbled or fail without any system error.
//
//   tv::testing::SqliteFaults faults({.readFailRate = 0.05, .seed = 7});
//   auto store = tv::PrefStore::Open(file, &log);   // every read has a 5 % chance of EIO
//   faults.Pause();                                 // the real calls again
//
// One injector at a time (it changes process-wide state); the destructor restores the
// real calls. The disk model counts 4 KiB blocks: a write or a new shared-memory page that
// needs more blocks than are free fails with ENOSPC, truncating and unlinking free them.
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <stdexcept>

namespace tv::testing {

struct FaultPlan {
  double readFailRate = 0;   // pread64 fails with EIO
  double shortReadRate = 0;  // pread64 returns part of what was asked (SQLite asks again)
  double writeFailRate = 0;  // pwrite64 fails with EIO
  double syncFailRate = 0;   // a file sync fails (SQLITE_IOERR_FSYNC)
  double openFailRate = 0;   // open fails with EIO
  std::int64_t freeBytes = -1;  // room left on the disk; negative: unlimited
  unsigned seed = 1;
  // Opening this file to write fails with EACCES, as for a file without write permission
  const char* readOnlyFile = nullptr;
  // Opening any file inside this folder to write or create fails with EACCES
  const char* readOnlyFolder = nullptr;
  // Page of a main database file (1-based, 4 KiB pages) whose reads come back with
  // garbage in place of its bytes, without any error: on every read, on the first
  // connection opened under the injector only, or on the first read of it by each connection
  int garbledPage = 0;
  enum class Garble { Always, FirstConnection, FirstReadOfEachConnection } garble = Garble::Always;
  // Page of a main database file whose reads fail with SQLITE_IOERR_READ from the file
  // layer itself, so no system error is recorded
  int unreadablePage = 0;
};

struct FaultCounts {
  long reads = 0, readFailures = 0, shortReads = 0;
  long writes = 0, writeFailures = 0, noSpace = 0;
  long syncs = 0, syncFailures = 0;
  long opens = 0, openFailures = 0;
  long garbledReads = 0, unreadableReads = 0;
};

class SqliteFaults {
 public:
  explicit SqliteFaults(FaultPlan plan) {
    if (active_) throw std::logic_error("one SqliteFaults at a time");
    active_ = this;
    plan_ = plan;
    random_.seed(plan.seed);
    if (!unix_) unix_ = sqlite3_vfs_find("unix");
    if (!unix_) throw std::runtime_error("no unix VFS");
    realPread_ = reinterpret_cast<PreadFn>(unix_->xGetSystemCall(unix_, "pread64"));
    realPwrite_ = reinterpret_cast<PwriteFn>(unix_->xGetSystemCall(unix_, "pwrite64"));
    realOpen_ = reinterpret_cast<OpenFn>(unix_->xGetSystemCall(unix_, "open"));
    realTruncate_ = reinterpret_cast<TruncateFn>(unix_->xGetSystemCall(unix_, "ftruncate"));
    realUnlink_ = reinterpret_cast<UnlinkFn>(unix_->xGetSystemCall(unix_, "unlink"));
    unix_->xSetSystemCall(unix_, "pread64", reinterpret_cast<sqlite3_syscall_ptr>(&Pread));
    unix_->xSetSystemCall(unix_, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&Pwrite));
    unix_->xSetSystemCall(unix_, "open", reinterpret_cast<sqlite3_syscall_ptr>(&Open));
    unix_->xSetSystemCall(unix_, "ftruncate", reinterpret_cast<sqlite3_syscall_ptr>(&Truncate));
    unix_->xSetSystemCall(unix_, "unlink", reinterpret_cast<sqlite3_syscall_ptr>(&Unlink));
    // The sync has no system-call slot: a VFS of the same name wraps the unix one's files.
    // It outlives the injector: connections opened through it keep pointing at it.
    wrapper_ = *unix_;
    wrapper_.zName = "unix";
    wrapper_.szOsFile = static_cast<int>(sizeof(WrappedFile)) + unix_->szOsFile;
    wrapper_.xOpen = &WrapOpen;
    sqlite3_vfs_register(&wrapper_, 1);
  }
  ~SqliteFaults() {
    sqlite3_vfs_unregister(&wrapper_);
    sqlite3_vfs_register(unix_, 1);
    unix_->xSetSystemCall(unix_, nullptr, nullptr);  // every call back to its default
    active_ = nullptr;
  }
  SqliteFaults(const SqliteFaults&) = delete;
  SqliteFaults& operator=(const SqliteFaults&) = delete;

  void Pause() { paused_ = true; }
  void Resume() { paused_ = false; }
  FaultPlan& plan() { return plan_; }
  const FaultCounts& counts() const { return counts_; }

 private:
  using PreadFn = ssize_t (*)(int, void*, size_t, off_t);
  using PwriteFn = ssize_t (*)(int, const void*, size_t, off_t);
  using OpenFn = int (*)(const char*, int, int);
  using TruncateFn = int (*)(int, off_t);
  using UnlinkFn = int (*)(const char*);
  static constexpr std::int64_t Block = 4096;
  static constexpr int PageSize = 4096;

  struct WrappedFile {
    sqlite3_file base;
    sqlite3_io_methods methods;
    sqlite3_file* real;  // follows this struct in the same allocation
    long connection;     // 1 for the first main database opened under the injector; 0: other files
    long pageReads;      // reads of the garbled page on this file
  };

  static bool Roll(double rate) {
    if (!active_ || active_->paused_ || rate <= 0) return false;
    return std::uniform_real_distribution<double>(0, 1)(active_->random_) < rate;
  }
  static std::int64_t Blocks(std::int64_t size) { return (size + Block - 1) / Block; }
  static bool Tracking() { return active_ && !active_->paused_ && active_->plan_.freeBytes >= 0; }

  static ssize_t Pread(int fd, void* buf, size_t n, off_t off) {
    ++active_->counts_.reads;
    if (Roll(active_->plan_.readFailRate)) {
      ++active_->counts_.readFailures;
      errno = EIO;
      return -1;
    }
    if (n > 1 && Roll(active_->plan_.shortReadRate)) {
      ++active_->counts_.shortReads;
      n /= 2;
    }
    return active_->realPread_(fd, buf, n, off);
  }

  static ssize_t Pwrite(int fd, const void* buf, size_t n, off_t off) {
    ++active_->counts_.writes;
    if (Roll(active_->plan_.writeFailRate)) {
      ++active_->counts_.writeFailures;
      errno = EIO;
      return -1;
    }
    if (Tracking()) {
      struct stat st {};
      if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const std::int64_t end = static_cast<std::int64_t>(off) + static_cast<std::int64_t>(n);
        const std::int64_t grow = (Blocks(end) - Blocks(st.st_size)) * Block;
        if (grow > 0) {
          if (grow > active_->plan_.freeBytes) {
            ++active_->counts_.noSpace;
            errno = ENOSPC;
            return -1;
          }
          active_->plan_.freeBytes -= grow;
        }
      }
    }
    return active_->realPwrite_(fd, buf, n, off);
  }

  static bool Inside(const char* path, const char* folder) {
    const std::size_t n = std::strlen(folder);
    return std::strncmp(path, folder, n) == 0 && (path[n] == '/' || (n > 0 && folder[n - 1] == '/'));
  }

  static int Open(const char* path, int flags, int mode) {
    ++active_->counts_.opens;
    const FaultPlan& plan = active_->plan_;
    const bool writing = (flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT);
    if (!active_->paused_ && writing &&
        ((plan.readOnlyFile && std::strcmp(path, plan.readOnlyFile) == 0) ||
         (plan.readOnlyFolder && Inside(path, plan.readOnlyFolder)))) {
      errno = EACCES;
      return -1;
    }
    if (Roll(active_->plan_.openFailRate)) {
      ++active_->counts_.openFailures;
      errno = EIO;
      return -1;
    }
    return active_->realOpen_(path, flags, mode);
  }

  static int Truncate(int fd, off_t size) {
    struct stat st {};
    if (Tracking() && fstat(fd, &st) == 0 && size < st.st_size) {
      active_->plan_.freeBytes += (Blocks(st.st_size) - Blocks(size)) * Block;
    }
    return active_->realTruncate_(fd, size);
  }

  static int Unlink(const char* path) {
    struct stat st {};
    const bool known = Tracking() && stat(path, &st) == 0 && S_ISREG(st.st_mode);
    int rc = active_->realUnlink_(path);
    if (rc == 0 && known) active_->plan_.freeBytes += Blocks(st.st_size) * Block;
    return rc;
  }

  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<WrappedFile*>(f)->real; }

  static int Read(sqlite3_file* f, void* buffer, int n, sqlite3_int64 offset) {
    auto* w = reinterpret_cast<WrappedFile*>(f);
    auto isPage = [&](int page) {
      return page > 0 && offset == static_cast<sqlite3_int64>(page - 1) * PageSize && n == PageSize;
    };
    if (active_ && !active_->paused_ && w->connection > 0) {
      const FaultPlan& plan = active_->plan_;
      if (isPage(plan.unreadablePage)) {
        ++active_->counts_.unreadableReads;
        return SQLITE_IOERR_READ;
      }
      if (isPage(plan.garbledPage)) {
        const long read = ++w->pageReads;
        const bool garble = plan.garble == FaultPlan::Garble::Always ||
                            (plan.garble == FaultPlan::Garble::FirstConnection ? w->connection == 1 : read == 1);
        int rc = Real(f)->pMethods->xRead(Real(f), buffer, n, offset);
        if (rc == SQLITE_OK && garble) {
          ++active_->counts_.garbledReads;
          auto* bytes = static_cast<unsigned char*>(buffer);
          for (int i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(i * 37 + 11);
        }
        return rc;
      }
    }
    return Real(f)->pMethods->xRead(Real(f), buffer, n, offset);
  }

  static int WrapOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* w = reinterpret_cast<WrappedFile*>(file);
    w->real = reinterpret_cast<sqlite3_file*>(w + 1);
    w->connection = (flags & SQLITE_OPEN_MAIN_DB) && active_ ? ++active_->mainOpens_ : 0;
    w->pageReads = 0;
    std::memset(w->real, 0, static_cast<std::size_t>(unix_->szOsFile));
    w->base.pMethods = nullptr;
    int rc = unix_->xOpen(unix_, name, w->real, flags, outFlags);
    if (!w->real->pMethods) return rc;
    w->methods = *w->real->pMethods;
    // Every method passes the real file on; sync may fail first
    w->methods.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
    w->methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Read(f, b, n, o); };
    w->methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
      return Real(f)->pMethods->xWrite(Real(f), b, n, o);
    };
    w->methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) { return Real(f)->pMethods->xTruncate(Real(f), s); };
    w->methods.xSync = [](sqlite3_file* f, int flags) {
      if (active_) ++active_->counts_.syncs;
      if (active_ && Roll(active_->plan_.syncFailRate)) {
        ++active_->counts_.syncFailures;
        return SQLITE_IOERR_FSYNC;
      }
      return Real(f)->pMethods->xSync(Real(f), flags);
    };
    w->methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return Real(f)->pMethods->xFileSize(Real(f), s); };
    w->methods.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
    w->methods.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
    w->methods.xCheckReservedLock = [](sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); };
    w->methods.xFileControl = [](sqlite3_file* f, int op, void* a) { return Real(f)->pMethods->xFileControl(Real(f), op, a); };
    w->methods.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
    w->methods.xDeviceCharacteristics = [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); };
    w->methods.xShmMap = [](sqlite3_file* f, int p, int s, int e, void volatile** m) {
      return Real(f)->pMethods->xShmMap(Real(f), p, s, e, m);
    };
    w->methods.xShmLock = [](sqlite3_file* f, int o, int n, int fl) { return Real(f)->pMethods->xShmLock(Real(f), o, n, fl); };
    w->methods.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
    w->methods.xShmUnmap = [](sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); };
    w->methods.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return Real(f)->pMethods->xFetch(Real(f), o, n, p); };
    w->methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); };
    w->base.pMethods = &w->methods;
    return rc;
  }

  static inline SqliteFaults* active_ = nullptr;
  FaultPlan plan_;
  FaultCounts counts_;
  long mainOpens_ = 0;
  bool paused_ = false;
  std::mt19937 random_;
  static inline sqlite3_vfs* unix_ = nullptr;
  static inline sqlite3_vfs wrapper_{};
  PreadFn realPread_ = nullptr;
  PwriteFn realPwrite_ = nullptr;
  OpenFn realOpen_ = nullptr;
  TruncateFn realTruncate_ = nullptr;
  UnlinkFn realUnlink_ = nullptr;
};

}  // namespace tv::testing
