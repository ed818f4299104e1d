#include "engine/prefs/pref_persist.hpp"

namespace tv {

void PersistCommittedStore() {}

bool PersistFailing() { return false; }

}  // namespace tv
