// Readable failure messages for save records (gtest finds PrintTo by argument lookup)
#pragma once

#include <ostream>

#include "game/records/save_record.hpp"

namespace tovalen {

inline void PrintTo(const VNSave& s, std::ostream* os) {
  *os << "VNSave{\"" << s.nodeId << "\", " << s.lineIndex << ", \"" << s.playerName << "\", \"" << s.bgId
      << "\", \"" << s.bgmId << "\", \"" << s.ambId << "\"}";
}

}  // namespace tovalen
