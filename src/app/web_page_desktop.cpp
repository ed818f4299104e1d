/*
 * Gives builds without a browser page a call that does nothing.
 */
#include "app/web_page.hpp"

namespace tovalen::app {

void PublishToPage(tv::Engine&, GameServices&) {}

}  // namespace tovalen::app
