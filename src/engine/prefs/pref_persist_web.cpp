#include "engine/prefs/pref_persist.hpp"

#include <emscripten.h>

namespace tv {
namespace {
bool failing = false;
}  // namespace

// The page (web/shell.html) coalesces the copies: one at a time, the latest state last
void PersistCommittedStore() {
  EM_ASM({
    if (typeof Tovalen !== 'undefined') Tovalen.persist();
  });
}

bool PersistFailing() { return failing; }

}  // namespace tv

// Called by the page when a copy to persistent storage failed or succeeded again
extern "C" EMSCRIPTEN_KEEPALIVE void tovalen_persist_result(int ok) { tv::failing = ok == 0; }
