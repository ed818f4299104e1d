// Where a committed store needs one more step to be durable: the browser build keeps the
// file in memory and copies it to the page's persistent storage (IndexedDB) after each
// commit; elsewhere SQLite's commit is durable by itself and this does nothing.
#pragma once

#include "engine/prefs/pref_store.hpp"

namespace tv {

// Called after every successful commit of a store kept in a file
void PersistCommittedStore();

// Why the browser refused the last copy (NoSpace: over its quota; NoAccess: storage
// denied, as in some private modes); None until a copy fails and again once one succeeds
PrefStore::SaveProblem PersistProblem();

}  // namespace tv
