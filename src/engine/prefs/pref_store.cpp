// Values held in memory and the Save transaction. Opening lives in pref_open.cpp.
#include "engine/prefs/pref_store.hpp"

#include <sqlite3.h>

#include <errno.h>

#include <cstdio>

#include "engine/platform/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/prefs/pref_writer.hpp"
#include "engine/text/utf8.hpp"

namespace tv {

// memoryOnly is separate from an empty path_: with it set, Save clears the pending keys and
// succeeds, while a store that merely has no path fails in CommitChanges with NoAccess.
PrefStore::PrefStore(Log* log, bool memoryOnly) : log_(log), memoryOnly_(memoryOnly) {}

PrefStore::~PrefStore() {
  // The writer thread commits through this connection, so it has to stop before CloseDb frees the
  // handles.
  StopWriter();
  CloseDb();
}

void PrefStore::CloseDb() {
  // Statements go first because sqlite3_close refuses a connection that still has unfinalized
  // ones. The pointers are nulled so that a second call, as when the destructor follows Close,
  // does nothing.
  sqlite3_finalize(upsert_);
  sqlite3_finalize(delete_);
  upsert_ = nullptr;
  delete_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

void PrefStore::Warn(const std::string& text) const {
  if (log_) {
    log_->Warning(text);
  } else {
    std::fprintf(stderr, "warning: %s\n", text.c_str());
  }
}

// Reading

const PrefStore::Value* PrefStore::Find(std::string_view key) const {
  // Stored keys are already repaired, so an invalid key is found only in its repaired form. A
  // valid one is looked up without building a string, which std::less<> permits.
  auto it = text::IsValidUtf8(key) ? values_.find(key) : values_.find(text::RepairUtf8(key));
  return it == values_.end() ? nullptr : &it->second;
}

bool PrefStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

std::string PrefStore::GetString(std::string_view key, std::string_view fallback) const {
  const Value* v = Find(key);
  // A missing key and a key holding an integer both end at the fallback.
  if (const std::string* s = v ? std::get_if<std::string>(v) : nullptr) return *s;
  return std::string(fallback);
}

int PrefStore::GetInt(std::string_view key, int fallback) const {
  const Value* v = Find(key);
  if (const int* i = v ? std::get_if<int>(v) : nullptr) return *i;
  return fallback;
}

std::vector<std::string> PrefStore::keys() const {
  std::vector<std::string> out;
  out.reserve(values_.size());
  for (const auto& [key, value] : values_) out.push_back(key);
  return out;
}

std::vector<PrefEntry> PrefStore::Entries() const {
  std::vector<PrefEntry> out;
  out.reserve(values_.size());
  for (const auto& [key, value] : values_) {
    PrefEntry e;
    e.key = key;
    if (const int* i = std::get_if<int>(&value)) {
      e.isInt = true;
      e.intValue = *i;
    } else {
      e.text = std::get<std::string>(value);
    }
    out.push_back(std::move(e));
  }
  return out;
}

// Changing

void PrefStore::Put(std::string_view key, Value value) {
  std::string k = text::RepairUtf8(key);
  // Inserted before the next statement moves k away.
  dirty_.insert(k);
  values_.insert_or_assign(std::move(k), std::move(value));
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
  Put(key, Value(std::in_place_type<std::string>, text::RepairUtf8(value)));
}

void PrefStore::SetInt(std::string_view key, int value) { Put(key, Value(value)); }

void PrefStore::DeleteKey(std::string_view key) {
  std::string k = text::RepairUtf8(key);
  auto it = values_.find(k);
  // Deleting an absent key marks nothing dirty, so it causes no transaction on its own.
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_.insert(std::move(k));
}

// Committing

PrefStore::Changes PrefStore::DirtyChanges() const {
  // A dirty key that is no longer in values_ was deleted and becomes nullopt. After
  // SetInt("volume", 7) and DeleteKey on an existing "name", the result is name: nullopt, volume:
  // 7. Values are copied, so a commit never reads values_.
  Changes changes;
  for (const std::string& key : dirty_) {
    auto it = values_.find(key);
    changes.emplace(key, it == values_.end() ? std::nullopt : std::optional<Value>(it->second));
  }
  return changes;
}

bool PrefStore::hasUnsavedChanges() const { return !dirty_.empty() || (writer_ && writer_->HoldsFailed()); }

bool PrefStore::Save() {
  if (writer_) return HandOver();
  if (dirty_.empty()) return true;
  if (memoryOnly_) {
    dirty_.clear();
    return true;
  }
  Values arrived;
  std::vector<std::string> warnings;
  const bool written = CommitChanges(DirtyChanges(), arrived, warnings);
  for (const std::string& text : warnings) Warn(text);
  // Must run before dirty_ is cleared: a key deleted here is known only from dirty_, and its old
  // value from the file would otherwise come back into memory.
  TakeArrived(arrived);
  if (written) dirty_.clear();
  return written;
}

// Needs a path, then a connection, then a successful transaction; the first step that fails skips
// the rest and supplies the error text. Warnings and found values are returned instead of applied,
// because the writer thread may be the caller and must not touch values_ or the log.
bool PrefStore::CommitChanges(const Changes& changes, Values& arrived, std::vector<std::string>& warnings) {
  std::string error;
  if (path_.empty()) {
    error = "no store file";
    lastProblem_ = SaveProblem::NoAccess;
  }
  // Without a connection the file is new or could not be opened: it is opened (created) now
  const bool written = !path_.empty() && (db_ || CreateFile(error, arrived)) && WriteChanges(changes, error);
  if (!written) {
    // One warning per run of failures: the game saves after every line
    if (!saveFailing_) {
      warnings.push_back("prefs: could not save to " + (path_.empty() ? std::string("a file") : path_) + " (" +
                         error + "); changes are kept in memory and the next save tries again");
    }
    saveFailing_ = true;
    return false;
  }
  platform::PersistCommittedStore();
  // The browser refused the last copy to its storage (quota, private mode): the commit is
  // in the file, and the next copy takes it along, but it is not durable yet
  if (platform::PersistProblem copy = platform::LastPersistProblem(); copy != platform::PersistProblem::None) {
    // Returning false from this branch keeps dirty_ filled in Save, so the next Save commits again
    // and thereby requests another copy; with dirty_ empty it would return early.
    SaveProblem refused = copy == platform::PersistProblem::NoSpace ? SaveProblem::NoSpace : SaveProblem::NoAccess;
    if (!saveFailing_) warnings.push_back("prefs: the browser refused to keep " + path_ + "; the next save tries again");
    saveFailing_ = true;
    lastProblem_ = refused;
    return false;
  }
  saveFailing_ = false;
  lastProblem_ = SaveProblem::None;
  return true;
}

void PrefStore::TakeArrived(Values& arrived) {
  // A second copy of the game may have created the file meanwhile, or it could not be read
  // when the store was opened: its values stay unless changed here
  for (auto& [key, value] : arrived) {
    // Each test covers a different case: dirty_ a key deleted but not yet saved, values_ a key
    // that already has a value, handedOver_ a key whose deletion went to the writer thread and so
    // may have left both others.
    if (!dirty_.contains(key) && !values_.contains(key) && !handedOver_.contains(key)) {
      values_.emplace(key, std::move(value));
    }
  }
  arrived.clear();
}

bool PrefStore::Close() {
  // What the writer thread could not commit comes back as changes to save here
  StopWriter();
  // On failure dirty_ keeps its keys, deletions included, which gives the count in the warning.
  const bool saved = Save();
  if (!saved) {
    Warn("prefs: " + std::to_string(dirty_.size()) + " changed key(s) could not be saved to " + path_ +
         " before closing and are lost");
  }
  // Done whether or not the save worked; path_ stays set, so a later Save can open the file again.
  CloseDb();
  return saved;
}

PrefStore::SaveProblem PrefStore::Classify(int rc, int systemErrno) {
  // The system error is tested first because it is more specific: a full disk reported as
  // SQLITE_IOERR_WRITE would otherwise end as IoError.
  if (platform::IsNoSpaceError(systemErrno)) return SaveProblem::NoSpace;
  if (systemErrno == EACCES || systemErrno == EPERM || systemErrno == EROFS) return SaveProblem::NoAccess;
  // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, gives 517 &
  // 0xff = 5, SQLITE_BUSY.
  switch (rc & 0xff) {
    case SQLITE_FULL:
      return SaveProblem::NoSpace;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return SaveProblem::Busy;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN:
      return SaveProblem::NoAccess;
    default:
      return SaveProblem::IoError;
  }
}

bool PrefStore::WriteChanges(const Changes& changes, std::string& error) {
  auto fail = [&]() {
    // Message and codes are read before the ROLLBACK, which would overwrite them. Autocommit is on
    // when BEGIN failed or SQLite already rolled back by itself, and then there is nothing to
    // undo.
    error = sqlite3_errmsg(db_);
    lastProblem_ = Classify(sqlite3_extended_errcode(db_), sqlite3_system_errno(db_));
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  };
  // IMMEDIATE takes the write lock up front, so a busy store fails before any change
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
  for (const auto& [key, value] : changes) {
    sqlite3_stmt* st = value ? upsert_ : delete_;
    // SQLITE_STATIC makes no copy: the bytes belong to changes, which outlives the step.
    sqlite3_bind_text64(st, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (value) {
      if (const int* i = std::get_if<int>(&*value)) {
        sqlite3_bind_int(st, 2, *i);
      } else {
        const std::string& s = std::get<std::string>(*value);
        sqlite3_bind_text64(st, 2, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
      }
    }
    int rc = sqlite3_step(st);
    // Reset and cleared before rc is checked, so after a failure too the statement is reusable and
    // holds no pointers into changes.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE) return fail();
  }
  // A failed COMMIT can leave the transaction open, so it also goes through fail and its rollback.
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
  return true;
}

}  // namespace tv
