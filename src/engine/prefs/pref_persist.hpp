// Where a committed store needs one more step to be durable: the browser build keeps the
// file in memory and copies it to the page's persistent storage (IndexedDB) after each
// commit; elsewhere SQLite's commit is durable by itself and this does nothing.
#pragma once

namespace tv {

// Called after every successful commit of a store kept in a file
void PersistCommittedStore();

// The browser refused the last copy (quota, private mode): true until a later copy succeeds
bool PersistFailing();

}  // namespace tv
