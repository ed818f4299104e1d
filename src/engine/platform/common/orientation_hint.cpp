/*
 * Maps an orientation to a string literal, so the pointer stays valid for the whole run.
 */
#include "engine/platform/common/orientation_hint.hpp"

namespace tv {

const char* OrientationHint(Orientation orientation) {
  switch (orientation) {
    case Orientation::Portrait: return "Portrait";
    case Orientation::PortraitUpsideDown: return "PortraitUpsideDown";
    case Orientation::LandscapeLeft: return "LandscapeLeft";
    case Orientation::LandscapeRight: return "LandscapeRight";
    case Orientation::AutoRotation: return "LandscapeLeft LandscapeRight Portrait PortraitUpsideDown";
    // Leaves the switch for the empty string, as does any value without a case.
    case Orientation::Unknown: break;
  }
  return "";
}

}  // namespace tv
