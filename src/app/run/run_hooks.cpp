/*
 * Surrounds the game load of a headless run with what the game needs from outside: a display and,
 * in the scripted mode, an ad SDK whose answers come from play-script commands. BeforeLoad puts
 * these in place, AfterLoad changes the ad controller that loading has made, and AdsCommand then
 * steers the same SDK object the provider hands out. That provider outlives a single run, so the
 * destructor clears it.
 */
#include "app/run/run_hooks.hpp"

#include "app/session/game_session.hpp"
#include "engine/backend/headless/software_screen.hpp"
#include "game/ads/ad_sdk.hpp"
#include "game/ads/interstitial_ads.hpp"
#include "game/ads/scripted_ad_sdk.hpp"

namespace tovalen::app {

namespace {

bool ParseMode(const std::string& word, ScriptedAdSdk::Mode* mode) {
  if (word == "sync-ok")
    *mode = ScriptedAdSdk::Mode::SyncOk;
  else if (word == "sync-fail")
    *mode = ScriptedAdSdk::Mode::SyncFail;
  else if (word == "defer")
    *mode = ScriptedAdSdk::Mode::Defer;
  else
    return false;
  return true;
}

}  // namespace

struct RunHooks::State {
  // Fonts, text measurement for layout and the screen of screenshots: installed before
  // the game loads, so text is laid out the same whether or not a screenshot is taken
  std::unique_ptr<tv::HeadlessDisplay> display;
  std::shared_ptr<ScriptedAdSdk> scriptedAds;    // in the scripted ads mode
};

RunHooks::RunHooks() : state_(std::make_unique<State>()) {}

RunHooks::~RunHooks() {
  // The provider would otherwise hold this run's SDK for the rest of the process
  SetAdSdkProvider(nullptr);
}

bool RunHooks::BeforeLoad(GameSession& session, const GameOptions& options, std::string* error) {
  state_->display = std::make_unique<tv::HeadlessDisplay>();
  state_->display->Install(session.engine);
  // Other modes leave the ads to PrepareAds; scriptedAds then stays null, which is how AdsCommand
  // knows to refuse.
  if (options.adsMode != "scripted") return PrepareAds(session, options, error);
  state_->scriptedAds = std::make_shared<ScriptedAdSdk>();
  std::shared_ptr<AdSdk> sdk = state_->scriptedAds;
  // The lambda holds a shared_ptr of its own, so the SDK lives until both this state and the
  // provider let go of it, and each element that asks gets the same one.
  SetAdSdkProvider([sdk](tv::Element&) { return sdk; });
  return true;
}

bool RunHooks::AfterLoad(GameSession& session, const GameOptions& options, std::string* error) {
  if (options.adsSettings.empty()) return true;
  if (!session.ads) {
    *error = "set-ads " + options.adsSettings.front().first +
             ": the game has no ad controller (the scene has none and enableTapTapInterstitialAds is off)";
    return false;
  }
  // Fields are applied one at a time so that the error can name the one at fault; those before it
  // stay applied. The runner's SettingErrorAt looks for the "set-ads FIELD:" prefix to add the
  // script line, so the two must stay in step.
  for (const auto& [field, value] : options.adsSettings) {
    std::string reason;
    if (!ApplyInterstitialAdsSettings(*session.ads, nlohmann::json{{field, value}}, &reason)) {
      *error = "set-ads " + field + ": " + reason;
      return false;
    }
  }
  return true;
}

// The controller drives its SDK from its own Update; nothing to do between frames
void RunHooks::AfterFrame(GameSession&) {}

bool RunHooks::AdsCommand(GameSession&, const std::vector<std::string>& args, std::string* error) {
  ScriptedAdSdk* sdk = state_->scriptedAds.get();
  const std::string sub = args.empty() ? std::string() : args[0];
  if (!sdk) {
    *error = "ads " + sub + " needs the scripted ad SDK (set-up command \"ads scripted\")";
    return false;
  }
  // A missing argument reads as empty: "ads load ok" passes "" as the text, "ads load fail
  // timeout" passes "timeout".
  auto arg = [&](std::size_t i) { return i < args.size() ? args[i] : std::string(); };
  if (sub == "init" || sub == "load") {
    const bool ok = arg(1) == "ok";
    if (!ok && arg(1) != "fail") {
      *error = "ads " + sub + " expects ok or fail";
      return false;
    }
    return sub == "init" ? sdk->CompleteInit(ok, arg(2), error) : sdk->CompleteLoad(ok, arg(2), error);
  }
  if (sub == "mode-init" || sub == "mode-load") {
    // Has no value until ParseMode returns true, so it is read only past the check below.
    ScriptedAdSdk::Mode mode;
    if (!ParseMode(arg(1), &mode)) {
      *error = "ads " + sub + " expects sync-ok, sync-fail or defer";
      return false;
    }
    if (sub == "mode-init")
      sdk->SetInitMode(mode);
    else
      sdk->SetLoadMode(mode);
    return true;
  }
  if (sub == "show" && (arg(1) == "accept" || arg(1) == "refuse")) {
    sdk->SetAcceptShow(arg(1) == "accept");
    return true;
  }
  if (sub == "valid" && (arg(1) == "true" || arg(1) == "false")) {
    sdk->SetValid(arg(1) == "true");
    return true;
  }
  if (sub == "close") return sdk->CloseShown(error);
  if (sub == "click") return sdk->ClickShown(error);
  *error = "unknown ads command \"" + sub + (args.size() > 1 ? " " + args[1] : "") + "\"";
  return false;
}

bool RunHooks::Screenshot(GameSession& session, const std::string& path, std::string* error) {
  // BeforeLoad has normally made the display already; this covers a screenshot asked for without
  // it.
  if (!state_->display) state_->display = std::make_unique<tv::HeadlessDisplay>();
  return state_->display->Screenshot(session.engine, path, error);
}

}  // namespace tovalen::app
