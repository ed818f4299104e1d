// The preference store: a key-value store of texts and 32-bit integers kept in one
// SQLite database file per game, with an explicit, atomic Save.
//
//   auto prefs = tv::PrefStore::Open(tv::PrefStore::DefaultPath("tovalen-demo", "content"), &engine.log);
//   prefs->SetInt("volume", 7);  prefs->SetString("name", "林");
//   prefs->Save();               // one transaction: all changes since the last Save
//
// Invariants:
// - A key holds one value of one type; setting the other type replaces it. GetInt on a
//   text key and GetString on an integer key return the fallback.
// - Changes are visible to reads at once and reach the file only through Save (or Close),
//   which commits every change since the last Save in one transaction (WAL, synchronous
//   FULL): a crash or kill at any moment leaves either the old or the new values. The log
//   is checkpointed every few pages, so the files grow by little more than the values.
// - Nothing is written before the first Save with a change: opening a store that does
//   not exist creates neither the file nor its folders.
// - Opening never fails: a file that is damaged (the same verdict from three connections,
//   each checking twice) is renamed to "<path>.corrupt-<UTC time>" and a fresh store
//   started. A file that cannot be read now (an I/O error, locked by another program) is
//   tried again after a short back-off; if it still cannot be read it is left untouched,
//   the store starts empty, and every Save tries the file again (merging what it holds)
//   and fails until it can write. A read-only file is read whole and only its Saves fail;
//   a full disk does not stop reading. Each such event logs one warning "prefs: ...".
// - Save reports success only for changes that reached the file (or for a store opened
//   with OpenInMemory, which never has one).
// - After StartWriter, Save hands the changes to a writer thread and returns at once; the
//   thread commits them in the order handed over, each commit as above. Changes handed over
//   while a commit runs are merged into the next one, so a commit may take in several
//   Saves, never reorder them: the file only ever holds the values of some Save. A failed
//   commit's changes are tried again with the next; its failure is reported once, by the
//   next Save or PollCommits. Close (and the destructor) commit what was handed over first.
// - Texts are UTF-8; invalid UTF-8 in keys and texts is repaired (U+FFFD) where it enters.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tv {

class Log;

// One key with its value, for state dumps
struct PrefEntry {
  std::string key;
  bool isInt = false;
  int intValue = 0;  // when isInt
  std::string text;  // when !isInt
};

class PrefStore {
 public:
  // Opening
  struct OpenOptions {
    // Opens of a file that cannot be read now, the first delay doubled after each try
    int attempts = 3;
    int retryDelayMs = 100;
    // How long one open, and a Save, waits for another program that holds the file
    int busyTimeoutMs = 2000;
  };
  // Opens the store file (created, with the folders above it, by the first Save)
  static std::unique_ptr<PrefStore> Open(const std::string& path, Log* log) { return Open(path, log, OpenOptions{}); }
  static std::unique_ptr<PrefStore> Open(const std::string& path, Log* log, const OpenOptions& options);
  // A store that never touches a file (tests, or when no file can be used)
  static std::unique_ptr<PrefStore> OpenInMemory(Log* log = nullptr);
  // Where a game keeps its store, under <XDG_DATA_HOME or ~/.local/share>/tovalen/:
  // "<gameId>/prefs.sqlite3" for a game with an id (one path segment, separators
  // replaced), else "by-path/<folder name>-<hash of the folder's canonical path>/
  // prefs.sqlite3", so every spelling of one folder finds one store and two folders of
  // the same name never share one. Creates nothing. Empty when no home directory is known.
  static std::string DefaultPath(std::string_view gameId, const std::string& gameFolder);

  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;
  ~PrefStore();  // closes without saving; see Close

  // Reading
  bool HasKey(std::string_view key) const;
  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  int GetInt(std::string_view key, int fallback = 0) const;
  // Every key, sorted by bytes
  std::vector<std::string> keys() const;
  // Every key with its type and value, sorted by key
  std::vector<PrefEntry> Entries() const;

  // Changing (held in memory until Save)
  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int value);
  void DeleteKey(std::string_view key);

  // Committing
  // Writes every change since the last Save in one transaction. False (and one warning
  // until a later Save succeeds) when the file could not be written; the changes stay
  // pending, the next Save tries again and lastSaveProblem says why. A store opened with
  // OpenInMemory always succeeds; one whose file could not be opened or is read-only fails.
  // With the writer thread: hands the changes over and returns at once; false when a
  // commit of the thread failed since the last report and its changes are still pending.
  bool Save();
  // Changes not handed to a commit yet, or whose commit failed (a commit on the writer
  // thread that has not failed counts as saved; Flush waits for it)
  bool hasUnsavedChanges() const;
  // Why the last Save failed, in kinds a player can be told about; None after a success
  enum class SaveProblem { None, NoSpace, NoAccess, Busy, IoError };
  SaveProblem lastSaveProblem() const { return writer_ ? reportedProblem_ : lastProblem_; }
  // At quit: one more Save of what is still pending, then the file is closed (the values
  // stay readable in memory, and a later Save opens it again). False when changes stay
  // unsaved, with one warning naming how many keys were lost. Stops the writer thread.
  bool Close();

  // Committing on a writer thread (pref_writer.cpp), where the platform has threads: the
  // main thread then never waits for the disk. A store without a file keeps committing
  // in place (there is nothing to wait for).
  void StartWriter();
  bool hasWriter() const { return writer_ != nullptr; }
  // Whether the writer thread has changes to commit or is committing them
  bool commitsInFlight() const;
  // Waits until every change handed over is committed or its commit has failed (at quit,
  // suspend, or before telling the player whether progress is at risk). False when
  // changes handed over are still not in the file.
  bool Flush();
  // The writer thread's news: its warnings go to the log and values it found in a file it
  // had to create are taken in. False once for failed commits since the last report whose
  // changes are still pending (lastSaveProblem says why). True without a writer thread.
  bool PollCommits();

  // Where warnings go from now on (null: stderr), for a store that outlives its log
  void SetLog(Log* log) { log_ = log; }

  // Where the values live: the file's absolute path, or empty for a store in memory
  // (OpenInMemory, or Open without a usable path)
  const std::string& path() const { return path_; }
  bool persistent() const { return !path_.empty(); }

 private:
  using Value = std::variant<int, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;
  // Keys with the values to commit; empty for a key to delete
  using Changes = std::map<std::string, std::optional<Value>, std::less<>>;
  struct Writer;

  PrefStore(Log* log, bool memoryOnly);
  void Warn(const std::string& text) const;
  const Value* Find(std::string_view key) const;
  void Put(std::string_view key, Value value);
  Changes DirtyChanges() const;
  // One commit of changes, on whichever thread holds the connection: touches only the
  // connection, lastProblem_ and saveFailing_. Values found in a file it had to create go
  // to `arrived`, warnings to `warnings`.
  bool CommitChanges(const Changes& changes, Values& arrived, std::vector<std::string>& warnings);
  // Takes in values found in a file created by a commit: those the store has not changed
  void TakeArrived(Values& arrived);
  // Runs the transaction of a commit; on failure rolls back and gives SQLite's message
  bool WriteChanges(const Changes& changes, std::string& error);
  // The writer thread (pref_writer.cpp): Save's hand-over, the thread's loop, and stopping
  // it, which takes back what it could not commit as unsaved changes
  bool HandOver();
  void WriterLoop();
  void StopWriter();
  void CloseDb();
  // Opens the file; see pref_open.cpp. NoSpace: the disk is too full for the log's
  // shared index, worth one more try in Exclusive mode (the index kept in memory).
  // NoIndexFile: a read-only file where no shared index can be made, worth one more try
  // in ReadOnce mode (read as a file nobody changes while it is open).
  enum class OpenResult { Ok, NotAStore, Unavailable, NoSpace, NoIndexFile };
  enum class OpenMode { Shared, Exclusive, ReadOnce };
  // Shared, then the one other mode a result asks for
  OpenResult OpenFileInAnyMode(const std::string& absolutePath, std::string& reason,
                               std::map<std::string, Value, std::less<>>& loaded);
  OpenResult OpenFile(const std::string& absolutePath, OpenMode mode, std::string& reason,
                      std::map<std::string, Value, std::less<>>& loaded);
  // Creates (or opens) the file at path_ for the first Save; its values go to `loaded`
  bool CreateFile(std::string& error, Values& loaded);
  static SaveProblem Classify(int sqliteCode, int systemErrno);

  Log* log_ = nullptr;
  bool memoryOnly_ = false;  // OpenInMemory: Save has nowhere to go and succeeds
  int busyTimeoutMs_ = OpenOptions{}.busyTimeoutMs;
  std::string path_;
  sqlite3* db_ = nullptr;  // null: memory only
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;  // keys changed or deleted since the last Save
  // Keys handed to the writer thread: a value found in a newly created file never replaces them
  std::set<std::string, std::less<>> handedOver_;
  // Owned by whichever thread commits (the writer thread, once started)
  bool saveFailing_ = false;
  SaveProblem lastProblem_ = SaveProblem::None;
  // With the writer thread: the problem of the failure last reported (main thread)
  SaveProblem reportedProblem_ = SaveProblem::None;
  std::unique_ptr<Writer> writer_;
};

}  // namespace tv
