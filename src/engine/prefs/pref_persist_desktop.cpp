/*
 * Leaves the result of Save to the SQLite commit alone, since no later copy can be refused here.
 */
#include "engine/prefs/pref_persist.hpp"

namespace tv {

void PersistCommittedStore() {}

PrefStore::SaveProblem PersistProblem() { return PrefStore::SaveProblem::None; }

}  // namespace tv
