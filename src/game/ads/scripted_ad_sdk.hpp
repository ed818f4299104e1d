// The scripted ad SDK: for tests and `tovalen run`. Each initialisation and load answers
// at once (success or failure, inside the call) or waits until it is told; shows are
// accepted or refused; advertisements report valid or not; the shown advertisement is
// clicked or closed on command.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   auto sdk = std::make_shared<tovalen::ScriptedAdSdk>();
//   sdk->SetInitMode(tovalen::ScriptedAdSdk::Mode::SyncOk);   // the next initialisations succeed inside the call
//   sdk->CompleteLoad(true, "", &error);                      // the oldest waiting load succeeds
//   sdk->CloseShown(&error);                                  // the shown advertisement raises closed
//
// Deterministic: nothing happens in Update. Failures carry an error object with the given
// text, or none when the text is empty. Holds advertisements weakly, as a real SDK does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/ads/ad_sdk.hpp"

namespace tovalen {

class ScriptedAdSdk : public AdSdk {
 public:
  enum class Mode { SyncOk, SyncFail, Defer };

  ScriptedAdSdk();
  ~ScriptedAdSdk() override;

  // How the next requests answer (default: wait for CompleteInit / CompleteLoad); an
  // answer at once with failure carries the error text "scripted failure"
  void SetInitMode(Mode mode);
  void SetLoadMode(Mode mode);
  // Shows are accepted; advertisements report valid (both by default)
  void SetAcceptShow(bool accept);
  void SetValid(bool valid);
  // An accepted show raises closed inside the Show call as well (tests)
  void SetCloseInsideShow(bool close);

  // Commands; false with a reason when there is nothing to answer
  bool CompleteInit(bool ok, const std::string& text, std::string* error);
  bool CompleteLoad(bool ok, const std::string& text, std::string* error);
  bool CloseShown(std::string* error);
  bool ClickShown(std::string* error);

  // Observation
  int pendingInits() const;
  int pendingLoads() const;
  // Every load asked for, in order
  const std::vector<AdRequest>& loadRequests() const;
  // The configuration of the last initialisation asked for
  const AdSdkConfig& lastConfig() const;

  // AdSdk
  bool IsInitialized() override;
  void Initialize(const AdSdkConfig& config, std::function<void()> success, AdFailure failure) override;
  std::shared_ptr<AdNative> CreateAdNative() override;
  void RequestPermissions() override {}

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace tovalen
