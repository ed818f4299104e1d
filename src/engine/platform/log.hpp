// The engine log: information and warning lines, printed to stderr and kept in memory
// for tests and state dumps.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   engine.log.Info("story: loaded 12 nodes");
//   engine.log.Warning("prefs: store was corrupt, started a fresh one");
//   for (const tv::LogEntry& e : engine.log.entries()) warnings += e.level == tv::LogLevel::Warning;
#pragma once

#include <deque>
#include <string>

namespace tv {

enum class LogLevel { Info, Warning };

struct LogEntry {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  void Info(std::string text) { Write(LogLevel::Info, std::move(text)); }
  void Warning(std::string text) { Write(LogLevel::Warning, std::move(text)); }
  void Write(LogLevel level, std::string text);
  const std::deque<LogEntry>& entries() const { return entries_; }
  bool Contains(const std::string& fragment) const;
  void Clear() { entries_.clear(); }
  bool echoToStderr = true;

 private:
  std::deque<LogEntry> entries_;
};

}  // namespace tv
