#include "engine/prefs/pref_persist.hpp"

#include <emscripten.h>

namespace tv {
namespace {
PrefStore::SaveProblem problem = PrefStore::SaveProblem::None;
}  // namespace

// The page (web/shell.html) coalesces the copies: one at a time, the latest state last
void PersistCommittedStore() {
  EM_ASM({
    if (typeof Tovalen !== 'undefined') Tovalen.persist();
  });
}

PrefStore::SaveProblem PersistProblem() { return problem; }

}  // namespace tv

// Called by the page when a copy to persistent storage finished: 1 kept, 2 refused for
// the quota, anything else refused (storage denied or failing)
extern "C" EMSCRIPTEN_KEEPALIVE void tovalen_persist_result(int result) {
  using Problem = tv::PrefStore::SaveProblem;
  tv::problem = result == 1 ? Problem::None : result == 2 ? Problem::NoSpace : Problem::NoAccess;
}
