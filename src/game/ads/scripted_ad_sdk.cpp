/*
 * Answers ad requests from preset modes or on command. The SDK object, its AdNative objects and
 * the advertisements share one State, so a changed setting reaches objects made earlier and an
 * advertisement may outlive the SDK object. In Defer mode a request's callbacks wait in a queue
 * until CompleteInit or CompleteLoad takes the oldest. An accepted Show records the advertisement
 * in State, where CloseShown and ClickShown find it.
 */
#include "game/ads/scripted_ad_sdk.hpp"

#include <deque>
#include <optional>
#include <utility>

namespace tovalen {

namespace {

// Declared ahead because State keeps a weak pointer to it, while the class body needs State
// complete.
class ScriptedInterstitial;

}  // namespace

struct ScriptedAdSdk::State {
  static constexpr const char* SyncFailureText = "scripted failure";
  Mode initMode = Mode::Defer;
  Mode loadMode = Mode::Defer;
  bool initialized = false;
  bool acceptShow = true;
  bool valid = true;
  bool closeInsideShow = false;
  AdSdkConfig lastConfig;

  struct PendingInit {
    std::function<void()> success;
    AdFailure failure;
  };
  struct PendingLoad {
    AdRequest request;
    AdNative::Loaded loaded;
    AdFailure failed;
  };
  std::deque<PendingInit> inits;
  std::deque<PendingLoad> loads;
  std::vector<AdRequest> requests;
  std::weak_ptr<ScriptedInterstitial> shown;  // accepted, not yet closed or destroyed
};

namespace {

std::optional<AdError> ErrorFor(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return AdError{text};
}

// The error lives on this stack frame, so the pointer is good only during the callback. Text "no
// fill" arrives as an AdError, "" as a null pointer.
void Fail(const AdFailure& failure, const std::string& text) {
  std::optional<AdError> error = ErrorFor(text);
  if (failure) failure(error ? &*error : nullptr);
}

class ScriptedInterstitial : public AdInterstitial, public std::enable_shared_from_this<ScriptedInterstitial> {
 public:
  explicit ScriptedInterstitial(std::shared_ptr<ScriptedAdSdk::State> state) : state_(std::move(state)) {}

  bool IsLoaded() override { return loaded_ && !destroyed_; }
  bool IsValid() override { return !destroyed_ && state_->valid; }
  bool Show() override {
    // A refused show leaves loaded_ set, so the same advertisement can be shown after
    // SetAcceptShow(true). SetValid has no effect here; it only changes what IsValid reports.
    if (!IsLoaded() || !state_->acceptShow) return false;
    loaded_ = false;
    state_->shown = weak_from_this();
    // The shown handler may drop the last outside reference, and members are still read after it
    // returns.
    auto keep = shared_from_this();
    Raise(events_.shown);
    if (state_->closeInsideShow && !destroyed_) Close();
    return true;
  }
  void Destroy() override {
    destroyed_ = true;
    loaded_ = false;
    // With the handlers gone, a later Click or Close raises nothing.
    events_ = {};
  }
  void SetEvents(AdInterstitialEvents events) override { events_ = std::move(events); }

  bool destroyed() const { return destroyed_; }
  void Click() { Raise(events_.clicked); }
  void Close() {
    // Cleared before the event, so a closed handler that shows another advertisement keeps its new
    // record. The comparison stops an older advertisement's close from erasing a newer one's
    // record.
    if (state_->shown.lock().get() == this) state_->shown.reset();
    Raise(events_.closed);
  }

 private:
  // A copy: the handler may destroy this advertisement
  static void Raise(std::function<void()> handler) {
    if (handler) handler();
  }

  std::shared_ptr<ScriptedAdSdk::State> state_;
  AdInterstitialEvents events_;
  bool loaded_ = true;
  bool destroyed_ = false;
};

class ScriptedAdNative : public AdNative {
 public:
  explicit ScriptedAdNative(std::shared_ptr<ScriptedAdSdk::State> state) : state_(std::move(state)) {}

  void LoadInterstitial(const AdRequest& request, Loaded loaded, AdFailure failed) override {
    // Recorded before the mode is looked at, so failed and waiting loads are listed too.
    state_->requests.push_back(request);
    switch (state_->loadMode) {
      case ScriptedAdSdk::Mode::SyncOk:
        if (loaded) loaded(std::make_shared<ScriptedInterstitial>(state_));
        return;
      case ScriptedAdSdk::Mode::SyncFail:
        Fail(failed, ScriptedAdSdk::State::SyncFailureText);
        return;
      case ScriptedAdSdk::Mode::Defer:
        state_->loads.push_back({request, std::move(loaded), std::move(failed)});
        return;
    }
  }

 private:
  std::shared_ptr<ScriptedAdSdk::State> state_;
};

}  // namespace

ScriptedAdSdk::ScriptedAdSdk() : state_(std::make_shared<State>()) {}
ScriptedAdSdk::~ScriptedAdSdk() = default;

void ScriptedAdSdk::SetInitMode(Mode mode) { state_->initMode = mode; }
void ScriptedAdSdk::SetLoadMode(Mode mode) { state_->loadMode = mode; }
void ScriptedAdSdk::SetAcceptShow(bool accept) { state_->acceptShow = accept; }
void ScriptedAdSdk::SetValid(bool valid) { state_->valid = valid; }
void ScriptedAdSdk::SetCloseInsideShow(bool close) { state_->closeInsideShow = close; }

bool ScriptedAdSdk::IsInitialized() { return state_->initialized; }

void ScriptedAdSdk::Initialize(const AdSdkConfig& config, std::function<void()> success, AdFailure failure) {
  state_->lastConfig = config;
  switch (state_->initMode) {
    case Mode::SyncOk:
      // Set first, so a success callback that asks IsInitialized already sees true.
      state_->initialized = true;
      if (success) success();
      return;
    case Mode::SyncFail:
      Fail(failure, State::SyncFailureText);
      return;
    case Mode::Defer:
      state_->inits.push_back({std::move(success), std::move(failure)});
      return;
  }
}

std::shared_ptr<AdNative> ScriptedAdSdk::CreateAdNative() { return std::make_shared<ScriptedAdNative>(state_); }

bool ScriptedAdSdk::CompleteInit(bool ok, const std::string& text, std::string* error) {
  if (state_->inits.empty()) {
    *error = "no ad SDK initialisation is waiting for an answer";
    return false;
  }
  State::PendingInit init = std::move(state_->inits.front());
  // Removed before its callback runs, so a nested CompleteInit answers the next request, not this
  // one again.
  state_->inits.pop_front();
  if (ok) {
    state_->initialized = true;
    if (init.success) init.success();
  } else {
    // A failure leaves the initialized flag as it was, even if an earlier request had set it.
    Fail(init.failure, text);
  }
  return true;
}

// Answers in request order, whatever the load mode is now: with A and B waiting, the first call
// answers A. True means a request was answered, also when the answer was a failure.
bool ScriptedAdSdk::CompleteLoad(bool ok, const std::string& text, std::string* error) {
  if (state_->loads.empty()) {
    *error = "no interstitial load is waiting for an answer";
    return false;
  }
  State::PendingLoad load = std::move(state_->loads.front());
  state_->loads.pop_front();
  if (ok) {
    if (load.loaded) load.loaded(std::make_shared<ScriptedInterstitial>(state_));
  } else {
    Fail(load.failed, text);
  }
  return true;
}

bool ScriptedAdSdk::CloseShown(std::string* error) {
  std::shared_ptr<ScriptedInterstitial> ad = state_->shown.lock();
  // Destroy leaves the weak record in place, so a destroyed advertisement someone still holds must
  // be ruled out here.
  if (!ad || ad->destroyed()) {
    *error = "no interstitial advertisement is showing";
    return false;
  }
  ad->Close();
  return true;
}

bool ScriptedAdSdk::ClickShown(std::string* error) {
  std::shared_ptr<ScriptedInterstitial> ad = state_->shown.lock();
  if (!ad || ad->destroyed()) {
    *error = "no interstitial advertisement is showing";
    return false;
  }
  ad->Click();
  return true;
}

int ScriptedAdSdk::pendingInits() const { return static_cast<int>(state_->inits.size()); }
int ScriptedAdSdk::pendingLoads() const { return static_cast<int>(state_->loads.size()); }
const std::vector<AdRequest>& ScriptedAdSdk::loadRequests() const { return state_->requests; }
const AdSdkConfig& ScriptedAdSdk::lastConfig() const { return state_->lastConfig; }

}  // namespace tovalen
