/*
 * Echoes each line to stderr if enabled, then keeps it in a bounded, searchable queue.
 */
#include "engine/platform/log.hpp"

#include <cstdio>

#include "engine/config.hpp"

namespace tv {

void Log::Write(LogLevel level, std::string text) {
  if (echoToStderr) {
    std::fprintf(stderr, "%s%s\n", level == LogLevel::Warning ? "warning: " : "", text.c_str());
  }
  entries_.push_back({level, std::move(text)});
  // Drops the oldest entry beyond the capacity, so Contains can stop finding an earlier line.
  if (entries_.size() > static_cast<std::size_t>(config::LogCapacity)) entries_.pop_front();
}

bool Log::Contains(const std::string& fragment) const {
  for (const LogEntry& e : entries_) {
    if (e.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace tv
