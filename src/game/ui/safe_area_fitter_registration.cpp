// Scene-file registration of the safe-area fitter, in its own file so that only a
// program that reads scene files links the scene-file reader for it.
#include "engine/scene_file/component_registry.hpp"
#include "engine/scene_file/settings_reader.hpp"
#include "game/ui/safe_area_fitter.hpp"

namespace tovalen {

void RegisterSafeAreaFitterComponentType() {
  // The fitter has no designer settings; any key in a file is reported as unknown
  tv::scene::RegisterComponentType<TovalenSafeAreaFitter>("TovalenSafeAreaFitter",
                                                         [](tv::Component&, tv::scene::SettingsReader&) {});
  tv::scene::RegisterComponentHelp("TovalenSafeAreaFitter",
                                   "Fits its element's rectangle into the device's safe area (phones with a notch or "
                                   "rounded corners).",
                                   {});
}

}  // namespace tovalen
