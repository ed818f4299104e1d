// Opening a store: checking that the file is one of ours, moving an unreadable file
// aside, falling back to memory, and the default location.
#include <errno.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/platform/platform.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/text/utf8.hpp"
#include "engine/platform/file_read.hpp"

namespace tv {

namespace fs = std::filesystem;

namespace {

// Written into the database header ("TvPf"), so a foreign database is never taken for
// a store and never changed
constexpr int ApplicationId = 0x54765066;
// How long a Save waits for another process that holds the file (a second game window)
constexpr int BusyTimeoutMs = 2000;
// The write-ahead log is copied into the database once it holds this many pages and is
// then reused from its start, so the files stay a few pages larger than the values and
// a commit on a full disk needs no new space (SQLite's default lets the log reach 4 MB)
constexpr int CheckpointPages = 16;
// Fresh connections that must all find a file damaged before it is moved aside
constexpr int DamageChecks = 3;
// A log that one large commit grew past this is cut back to it after the checkpoint
constexpr int LogSizeLimitBytes = 128 * 1024;

// The value column has no declared type, so SQLite keeps each value's own storage class
// (a text "007" stays a text); the check keeps it to the two types a key can hold
constexpr const char* CreateSchema =
    "CREATE TABLE prefs ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "value NOT NULL CHECK (typeof(value) IN ('integer', 'text'))"
    ") WITHOUT ROWID";

bool IsCorruption(int rc) {
  rc &= 0xff;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// SQLite codes that mean "cannot read or write now", not "this file is damaged"
bool IsTransient(int rc) {
  switch (rc & 0xff) {
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_CANTOPEN:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

// The integrity check reports a page it could not read as a result row ("... unable to
// get the page. error code=266"), like real damage; such a row is a read failure
bool MentionsTransientError(const std::string& row) {
  for (std::size_t at = row.find("error code"); at != std::string::npos; at = row.find("error code", at + 1)) {
    std::size_t digits = row.find_first_of("0123456789", at);
    if (digits != std::string::npos && digits <= at + 12 && IsTransient(std::atoi(row.c_str() + digits))) return true;
  }
  return row.find("failed to get page") != std::string::npos;
}

// Whether a read or write of the database file failed on this connection: SQLite
// reports some failed reads as damage ("database disk image is malformed"), and the file
// layer keeps the system's error of the last failure of each open file
bool HadIoError(sqlite3* db) {
  int lastErrno = 0;
  return db && sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &lastErrno) == SQLITE_OK &&
         lastErrno != 0;
}

// Whether the file could be created later: the nearest existing folder above it is a
// folder we may write in. Nothing is created here.
bool CanCreate(const fs::path& file, std::string& reason) {
  std::error_code ec;
  fs::path dir = file.parent_path();
  while (!dir.empty() && !fs::exists(fs::symlink_status(dir, ec))) {
    if (dir == dir.parent_path()) break;
    dir = dir.parent_path();
  }
  if (!fs::is_directory(dir, ec)) {
    reason = PathUtf8(dir) + " is not a folder";
    return false;
  }
  if (!platform::FolderWritable(PathUtf8(dir))) {
    reason = PathUtf8(dir) + " cannot be written";
    return false;
  }
  return true;
}

// An absolute path as a URI that opens the file read-only, taking no locks
std::string ImmutableUri(const std::string& file) {
  std::string uri = "file:";
  for (unsigned char c : file) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20) {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + "?immutable=1";
}

// Runs one statement and collects the first column of its rows
int Query(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
  rows.clear();
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(st, 0);
    rows.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string_view ColumnText(sqlite3_stmt* st, int column) {
  const unsigned char* t = sqlite3_column_text(st, column);
  if (!t) return {};
  return {reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(st, column))};
}

// Renames the file to "<file>.corrupt-<UTC time>" together with its journal, which
// belongs to the old content: a fresh store must never replay it
bool MoveAside(const std::string& file, std::string& movedTo, std::string& error) {
  namespace chrono = std::chrono;
  const auto now = chrono::floor<chrono::seconds>(chrono::system_clock::now());
  const auto day = chrono::floor<chrono::days>(now);
  const chrono::year_month_day date{day};
  const chrono::hh_mm_ss time{now - day};
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02u%02uT%02d%02d%02dZ", int(date.year()), unsigned(date.month()),
                unsigned(date.day()), int(time.hours().count()), int(time.minutes().count()),
                int(time.seconds().count()));
  std::string target = file + ".corrupt-" + stamp;
  std::error_code ec;
  for (int n = 2; fs::exists(fs::symlink_status(Utf8Path(target), ec)); ++n) {
    target = file + ".corrupt-" + stamp + "-" + std::to_string(n);
  }
  fs::rename(Utf8Path(file), Utf8Path(target), ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  for (const char* suffix : {"-wal", "-journal"}) {
    std::string side = file + suffix;
    if (!fs::exists(fs::symlink_status(Utf8Path(side), ec))) continue;
    fs::rename(Utf8Path(side), Utf8Path(target + suffix), ec);
    if (ec) fs::remove(Utf8Path(side), ec);
  }
  fs::remove(Utf8Path(file + "-shm"), ec);
  movedTo = target;
  return true;
}

// One path segment from a game name: no separators, NUL or dot-only names
std::string PathSegment(std::string_view name) {
  std::string s = text::RepairUtf8(name);
  for (char& c : s) {
    if (c == '/' || c == '\\' || c == '\0') c = '_';
  }
  if (s.find_first_not_of('.') == std::string::npos) s.insert(0, "game");
  return s;
}

// 64-bit FNV-1a as 16 hex digits: stable across runs, builds and machines
std::string HashHex(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

}  // namespace

std::unique_ptr<PrefStore> PrefStore::OpenInMemory(Log* log) {
  return std::unique_ptr<PrefStore>(new PrefStore(log, true));
}

std::unique_ptr<PrefStore> PrefStore::Open(const std::string& path, Log* log, const OpenOptions& options) {
  std::unique_ptr<PrefStore> store(new PrefStore(log, false));
  store->busyTimeoutMs_ = options.busyTimeoutMs;
  if (path.empty()) {
    store->Warn("prefs: no store file given; preferences are kept in memory and cannot be saved this run");
    return store;
  }
  // Absolute, so SQLite never reads the name as a "file:" URI or ":memory:"
  std::error_code ec;
  fs::path absolute = AbsolutePath(Utf8Path(path), ec);
  if (ec) absolute = Utf8Path(path);
  const std::string file = PathUtf8(absolute);
  store->path_ = file;

  // A store that does not exist yet is created with the first change saved: a player
  // who never agrees to anything leaves no file and no folder behind
  if (!fs::exists(fs::symlink_status(absolute, ec))) {
    std::string reason;
    if (!CanCreate(absolute, reason)) {
      store->Warn("prefs: cannot use " + file + " (" + reason + "); preferences are kept in memory and saves fail");
    }
    return store;
  }

  // Damage is a verdict that fresh connections repeat: SQLite can take a read that failed
  // for damage too, and an intact store must never be moved aside for that. A file that
  // cannot be read now (locked, read errors) is tried again after a pause.
  std::string reason;
  std::map<std::string, Value, std::less<>> loaded;
  OpenResult result = OpenResult::Unavailable;
  int delayMs = options.retryDelayMs;
  for (int damaged = 0, unavailable = 0;;) {
    std::string why;
    result = store->OpenFileInAnyMode(file, why, loaded);
    if (result == OpenResult::NotAStore && reason.empty()) reason = why;
    if (result == OpenResult::Unavailable) reason = why;
    damaged = result == OpenResult::NotAStore ? damaged + 1 : 0;
    if (result == OpenResult::NotAStore && damaged < DamageChecks) continue;
    if (result == OpenResult::Unavailable && ++unavailable < options.attempts) {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      delayMs *= 2;
      continue;
    }
    break;
  }
  if (result == OpenResult::NotAStore) {
    std::string movedTo, moveError;
    if (!MoveAside(file, movedTo, moveError)) {
      store->Warn("prefs: " + file + " is not a readable preference store (" + reason +
                  ") and could not be moved aside (" + moveError + "); preferences are kept in memory and saves fail");
      store->path_.clear();
      return store;
    }
    store->Warn("prefs: " + file + " is not a readable preference store (" + reason +
                "); moved it to " + movedTo + " and started a fresh store");
    return store;  // created again with the first change saved
  }
  if (result != OpenResult::Ok) {
    // Left as it is: each Save tries the file again and says why it failed
    store->Warn("prefs: cannot use " + file + " now (" + reason +
                "); the file is left as it is, preferences start empty and saves fail until it can be written");
    return store;
  }
  if (store->db_ && sqlite3_db_readonly(store->db_, "main") == 1) {
    store->Warn("prefs: " + file + " is read-only; preferences are read from it but saves fail");
  }
  store->values_ = std::move(loaded);
  return store;
}

bool PrefStore::CreateFile(std::string& error, Values& loaded) {
  std::error_code ec;
  fs::create_directories(Utf8Path(path_).parent_path(), ec);
  std::string reason;
  OpenResult result = OpenFileInAnyMode(path_, reason, loaded);
  if (result != OpenResult::Ok) {
    error = reason;
    return false;
  }
  return true;
}

PrefStore::OpenResult PrefStore::OpenFileInAnyMode(const std::string& file, std::string& reason,
                                                   std::map<std::string, Value, std::less<>>& loaded) {
  OpenResult result = OpenFile(file, OpenMode::Shared, reason, loaded);
  // Reading must work on a full disk: without the shared-memory index file that the log
  // needs, one connection keeps its index in memory and holds the file alone
  if (result == OpenResult::NoSpace) result = OpenFile(file, OpenMode::Exclusive, reason, loaded);
  // A read-only file in a read-only folder has no index file either, and no lock can be
  // held on it: it is read once, as a file nobody changes meanwhile
  if (result == OpenResult::NoIndexFile) result = OpenFile(file, OpenMode::ReadOnce, reason, loaded);
  if (result == OpenResult::NoSpace || result == OpenResult::NoIndexFile) result = OpenResult::Unavailable;
  return result;
}

PrefStore::OpenResult PrefStore::OpenFile(const std::string& file, OpenMode mode, std::string& reason,
                                          std::map<std::string, Value, std::less<>>& loaded) {
  loaded.clear();
  SaveProblem problem = SaveProblem::IoError;  // for a Save that has to create the file
  auto fail = [&](OpenResult result, std::string why) {
    reason = std::move(why);
    lastProblem_ = problem;
    CloseDb();
    loaded.clear();
    return result;
  };
  auto classify = [&](int rc) {
    if (IsCorruption(rc) && !HadIoError(db_)) return OpenResult::NotAStore;
    const int errnoValue = db_ ? sqlite3_system_errno(db_) : 0;
    const int extended = db_ ? sqlite3_extended_errcode(db_) : rc;
    const bool noSpace = (rc & 0xff) == SQLITE_FULL || platform::IsNoSpaceError(errnoValue) ||
                         extended == SQLITE_IOERR_SHMSIZE || extended == SQLITE_IOERR_SHMOPEN ||
                         extended == SQLITE_IOERR_SHMMAP;
    // A read-only file in a read-only folder: no shared-memory index file can be made
    const bool noIndexFile = (rc & 0xff) == SQLITE_READONLY && db_ && sqlite3_db_readonly(db_, "main") == 1;
    if (mode != OpenMode::Shared) return OpenResult::Unavailable;
    return noSpace ? OpenResult::NoSpace : noIndexFile ? OpenResult::NoIndexFile : OpenResult::Unavailable;
  };
  auto failSql = [&](int rc, const std::string& step) {
    std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    problem = Classify(db_ ? sqlite3_extended_errcode(db_) : rc, db_ ? sqlite3_system_errno(db_) : 0);
    return fail(classify(rc), step + ": " + message);
  };

  // A database is at least one 512-byte page; SQLite takes some shorter files for an
  // empty database and would write a fresh store over them without a word
  std::error_code sizeError;
  std::uintmax_t size = fs::file_size(Utf8Path(file), sizeError);
  if (sizeError) size = 0;  // no file yet
  if (size > 0 && size < 512) return fail(OpenResult::NotAStore, "shorter than one database page");

  int rc = mode == OpenMode::ReadOnce
               ? sqlite3_open_v2(ImmutableUri(file).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
               : sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return failSql(rc, "open");
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, busyTimeoutMs_);
  // A read-only file is read as any other; its Saves fail (SQLITE_READONLY)
  const bool readOnly = sqlite3_db_readonly(db_, "main") == 1;
  std::vector<std::string> rows;
  if (mode == OpenMode::Exclusive && (rc = Query(db_, "PRAGMA locking_mode = EXCLUSIVE", rows)) != SQLITE_OK) {
    return failSql(rc, "locking mode");
  }

  // Reads only, until the file is known to be ours or new. Only a verdict that a second
  // check repeats is damage: a page that failed to read once is a read failure.
  // A check that stops at damage gives it as its one row, a verdict like any other
  auto Check = [&](std::vector<std::string>& out) {
    const int checked = Query(db_, "PRAGMA quick_check", out);
    if (!IsCorruption(checked) || HadIoError(db_)) return checked;
    out = {std::string("stopped: ") + sqlite3_errmsg(db_)};
    return SQLITE_OK;
  };
  if ((rc = Check(rows)) != SQLITE_OK) return failSql(rc, "check");
  for (int attempt = 0; !(rows.size() == 1 && rows[0] == "ok"); ++attempt) {
    for (const std::string& row : rows) {
      if (MentionsTransientError(row) || HadIoError(db_)) return fail(OpenResult::Unavailable, "read failure: " + row);
    }
    const std::vector<std::string> verdict = rows;
    // The repeat reads the file again, not the pages the first check left in the cache
    sqlite3_db_release_memory(db_);
    if ((rc = Check(rows)) != SQLITE_OK) return failSql(rc, "check");
    if (rows == verdict) {
      return fail(OpenResult::NotAStore, "damaged: " + (rows.empty() ? std::string() : rows[0]));
    }
    if (attempt == 2) return fail(OpenResult::Unavailable, "the check gave a different answer each time");
  }
  // SQLite writes whole pages and reads past the end as zeros, so a file cut inside its
  // last page passes the check with a changed value. Without a write-ahead log to
  // complete the file, a size that is not a whole number of pages means it was cut.
  if (size > 0 && (rc = Query(db_, "PRAGMA page_size", rows)) == SQLITE_OK && !rows.empty()) {
    const std::uintmax_t pageSize = std::strtoul(rows[0].c_str(), nullptr, 10);
    std::error_code walError;
    const std::uintmax_t walSize = fs::file_size(Utf8Path(file + "-wal"), walError);
    if (pageSize > 0 && size % pageSize != 0 && (walError || walSize == 0)) {
      return fail(OpenResult::NotAStore, "damaged: cut short inside a page");
    }
  }
  if ((rc = Query(db_, "PRAGMA application_id", rows)) != SQLITE_OK) return failSql(rc, "check");
  const long appId = rows.empty() ? 0 : std::strtol(rows[0].c_str(), nullptr, 10);
  if ((rc = Query(db_, "SELECT count(*) FROM sqlite_master", rows)) != SQLITE_OK) {
    return failSql(rc, "check");
  }
  const bool empty = !rows.empty() && rows[0] == "0";
  if (appId != ApplicationId && !(appId == 0 && empty)) {
    return fail(OpenResult::NotAStore, "a database of another kind");
  }

  if (empty && readOnly) return OpenResult::Ok;  // nothing to read, nothing can be written
  if (empty) {
    // One transaction: a kill during creation leaves an empty database, taken as new
    const std::string create = "BEGIN IMMEDIATE; PRAGMA application_id = " +
                               std::to_string(ApplicationId) + "; " + CreateSchema + "; COMMIT";
    if ((rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
      std::string message = sqlite3_errmsg(db_);
      OpenResult result = classify(rc);
      problem = Classify(sqlite3_extended_errcode(db_), sqlite3_system_errno(db_));
      if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return fail(result, "create: " + message);
    }
  }

  // Preparing checks the layout: a file with our mark but other tables is no store
  auto prepare = [&](const char* sql, sqlite3_stmt** st) {
    rc = sqlite3_prepare_v2(db_, sql, -1, st, nullptr);
    return rc == SQLITE_OK;
  };
  if (!prepare("INSERT INTO prefs (key, value) VALUES (?1, ?2) "
               "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
               &upsert_) ||
      !prepare("DELETE FROM prefs WHERE key = ?1", &delete_)) {
    if ((rc & 0xff) == SQLITE_ERROR) {
      return fail(OpenResult::NotAStore, std::string("unexpected layout: ") + sqlite3_errmsg(db_));
    }
    return failSql(rc, "prepare");
  }

  // WAL: a commit is appended to the log and counts only once complete, so a kill at
  // any moment leaves the old or the new values; FULL syncs the log on every commit.
  // A file kept in memory and copied out whole between commits (the browser's) takes a
  // rollback journal, which leaves nothing but the database file (WAL needs shared memory).
  const char* JournalMode =
      platform::KeepsStoreInMemory() ? "PRAGMA journal_mode = DELETE" : "PRAGMA journal_mode = WAL";
  if (!readOnly && (rc = Query(db_, JournalMode, rows)) != SQLITE_OK) {
    return failSql(rc, "journal mode");
  }
  if ((rc = Query(db_, "PRAGMA synchronous = FULL", rows)) != SQLITE_OK) {
    return failSql(rc, "synchronous mode");
  }
  sqlite3_wal_autocheckpoint(db_, CheckpointPages);
  if ((rc = Query(db_, ("PRAGMA journal_size_limit = " + std::to_string(LogSizeLimitBytes)).c_str(), rows)) !=
      SQLITE_OK) {
    return failSql(rc, "log size limit");
  }

  sqlite3_stmt* select = nullptr;
  if (!prepare("SELECT key, value FROM prefs", &select)) return failSql(rc, "prepare");
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    std::string key = text::RepairUtf8(ColumnText(select, 0));
    switch (sqlite3_column_type(select, 1)) {
      case SQLITE_INTEGER: {
        sqlite3_int64 v = sqlite3_column_int64(select, 1);
        // Only this store writes the file, and it writes 32-bit values
        if (v >= INT_MIN && v <= INT_MAX) loaded.emplace(std::move(key), static_cast<int>(v));
        break;
      }
      case SQLITE_TEXT:
        loaded.emplace(std::move(key),
                       Value(std::in_place_type<std::string>, text::RepairUtf8(ColumnText(select, 1))));
        break;
      default:
        break;
    }
  }
  std::string message = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) {
    OpenResult result = classify(rc);
    return fail(result, "read: " + message);
  }
  return OpenResult::Ok;
}

std::string PrefStore::DefaultPath(std::string_view gameId, const std::string& gameFolder) {
  fs::path base = Utf8Path(platform::DataFolder());
  if (base.empty()) return {};
  base /= "tovalen";
  if (!gameId.empty()) return PathUtf8(base / Utf8Path(PathSegment(gameId)) / "prefs.sqlite3");
  // Every spelling of one folder ("game", "game/", "game/.", a symlink) has one canonical path
  std::error_code ec;
  fs::path folder = RealPath(AbsolutePath(Utf8Path(gameFolder), ec), ec);
  if (ec) folder = NormalPath(AbsolutePath(Utf8Path(gameFolder), ec));
  std::string name = PathUtf8(folder.filename());
  if (name.empty()) name = "root";
  return PathUtf8(base / "by-path" / Utf8Path(PathSegment(name) + "-" + HashHex(PathUtf8(folder))) / "prefs.sqlite3");
}

}  // namespace tv
