// The browser's preference store: the file lives in memory (MEMFS) and the page copies it
// to its persistent storage (IndexedDB) after every commit
#include <emscripten.h>

#include "engine/platform/platform.hpp"

namespace tv::platform {
namespace {
PersistProblem problem = PersistProblem::None;
}  // namespace

bool KeepsStoreInMemory() { return true; }

// The page (web/shell.html) coalesces the copies: one at a time, the latest state last
void PersistCommittedStore() {
  EM_ASM({
    if (typeof Tovalen !== 'undefined') Tovalen.persist();
  });
}

PersistProblem LastPersistProblem() { return problem; }

}  // namespace tv::platform

// Called by the page when a copy to persistent storage finished: 1 kept, 2 refused for
// the quota, anything else refused (storage denied or failing)
extern "C" EMSCRIPTEN_KEEPALIVE void tovalen_persist_result(int result) {
  using tv::platform::PersistProblem;
  tv::platform::problem = result == 1 ? PersistProblem::None
                          : result == 2 ? PersistProblem::NoSpace
                                        : PersistProblem::NoAccess;
}
