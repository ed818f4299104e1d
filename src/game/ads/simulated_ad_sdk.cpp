#include "game/ads/simulated_ad_sdk.hpp"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/element.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/handle.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace tovalen {

namespace {

class SimulatedInterstitial;

// The placeholder page on screen: its buttons' listeners belong to it, and it reaches the
// advertisement (an SDK object, not an element) only while that still exists. The back
// key (Escape) while it is up closes it, as the SDK's own page does on a phone, and
// reaches nothing else: it runs before every other component and takes the press away
class SimulatedAdPage : public tv::Component {
 public:
  std::weak_ptr<SimulatedInterstitial> ad;
  int UpdateOrder() const override { return -2000000; }
  void Update() override {
    tv::Input& input = engine().input;
    if (!input.GetKeyDown(tv::Key::Escape)) return;
    input.UseKeyDown(tv::Key::Escape);
    Close();
  }
  void Click();
  void Close();
};

}  // namespace

struct SimulatedAdSdk::State {
  tv::Engine* engine = nullptr;
  tv::Scene* scene = nullptr;
  bool initialized = false;
  struct PendingLoad {
    double due = 0;
    AdRequest request;
    AdNative::Loaded loaded;
  };
  std::vector<PendingLoad> loads;
  // Shown in this frame; their shown events go out at the next Update
  std::vector<std::weak_ptr<SimulatedInterstitial>> announce;
};

namespace {

std::shared_ptr<tv::Font> LabelFont(tv::Engine& engine, int size) {
  static const std::vector<std::string> Families = {"Noto Sans CJK SC", "WenQuanYi Micro Hei", "Microsoft YaHei",
                                                    "PingFang SC",      "Droid Sans Fallback", "Arial"};
  tv::FontResolver* resolver = engine.fonts ? engine.fonts : tv::CurrentFontResolver();
  std::shared_ptr<tv::Font> font = tv::Font::CreateDynamicFontFromOSFont(Families, size, resolver);
  if (font && font->resolved) return font;
  return tv::Font::GetBuiltin("Arial.ttf", resolver);
}

tv::Element* Child(tv::Engine& engine, const std::string& name, tv::Element* parent, tv::Vec2 anchorMin,
                   tv::Vec2 anchorMax) {
  tv::Element* e = engine.CreateElement(name, parent);
  e->rect.anchorMin = anchorMin;
  e->rect.anchorMax = anchorMax;
  e->rect.offsetMin = {0, 0};
  e->rect.offsetMax = {0, 0};
  return e;
}

tv::Text* Label(tv::Engine& engine, const std::string& name, tv::Element* parent, const std::string& text, int size) {
  tv::Element* e = Child(engine, name, parent, {0, 0}, {1, 1});
  auto* label = e->AddComponent<tv::Text>();
  label->font = LabelFont(engine, size);
  label->fontSize = size;
  label->alignment = tv::TextAnchor::MiddleCenter;
  label->color = tv::Color::White();
  label->raycastTarget = false;
  label->text = text;
  return label;
}

class SimulatedInterstitial : public AdInterstitial, public std::enable_shared_from_this<SimulatedInterstitial> {
 public:
  explicit SimulatedInterstitial(std::shared_ptr<SimulatedAdSdk::State> state) : state_(std::move(state)) {}

  bool IsLoaded() override { return loaded_ && !destroyed_; }
  bool IsValid() override { return !destroyed_; }
  bool Show() override {
    if (!IsLoaded() || !state_->engine || !state_->scene) return false;
    loaded_ = false;
    BuildOverlay();
    state_->announce.push_back(weak_from_this());
    return true;
  }
  void Destroy() override {
    destroyed_ = true;
    loaded_ = false;
    events_ = {};
    RemoveOverlay();
  }
  void SetEvents(AdInterstitialEvents events) override { events_ = std::move(events); }

  void AnnounceShown() {
    if (!destroyed_ && overlay_) Raise(events_.shown);
  }

  // The page's body and close button
  void OnBodyClicked() {
    auto keep = shared_from_this();
    Raise(events_.clicked);
  }
  void OnCloseClicked() {
    auto keep = shared_from_this();
    // The placeholder goes whether or not anyone listens, as the SDK's own page would
    RemoveOverlay();
    Raise(events_.closed);
  }

 private:
  void BuildOverlay() {
    tv::Engine& engine = *state_->engine;
    overlay_ = engine.CreateElement(SimulatedAdSdk::OverlayName, nullptr, state_->scene);
    overlay_->AddComponent<tv::Canvas>()->sortingOrder = SimulatedAdSdk::OverlaySortingOrder;
    auto* page = overlay_->AddComponent<SimulatedAdPage>();
    page->ad = weak_from_this();

    // The dark overlay is the advertisement's body: a click on it is a click on the ad
    tv::Element* body = Child(engine, SimulatedAdSdk::BodyName, overlay_, {0, 0}, {1, 1});
    body->AddComponent<tv::Image>()->color = tv::Color{0.03f, 0.03f, 0.05f, 0.93f};
    body->AddComponent<tv::Button>()->onClick.AddListener(*page, [](SimulatedAdPage& p) { p.Click(); });
    tv::Element* labelBox = Child(engine, SimulatedAdSdk::LabelName, body, {0.1f, 0.3f}, {0.9f, 0.75f});
    Label(engine, "Text", labelBox,
          "广告（模拟）/ Simulated interstitial ad\n\n点击画面：点击广告 · 右上角：关闭", 48);

    tv::Element* close = Child(engine, SimulatedAdSdk::CloseName, overlay_, {0.86f, 0.87f}, {0.98f, 0.97f});
    close->AddComponent<tv::Image>()->color = tv::Color{0.85f, 0.85f, 0.85f, 1};
    close->AddComponent<tv::Button>()->onClick.AddListener(*page, [](SimulatedAdPage& p) { p.Close(); });
    Label(engine, "Text", close, "关闭 / Close", 32)->color = tv::Color{0.1f, 0.1f, 0.1f, 1};
  }

  void RemoveOverlay() {
    if (state_->engine && overlay_) state_->engine->Destroy(overlay_);
    overlay_ = nullptr;
  }

  // A copy: the handler may destroy this advertisement
  static void Raise(std::function<void()> handler) {
    if (handler) handler();
  }

  std::shared_ptr<SimulatedAdSdk::State> state_;
  AdInterstitialEvents events_;
  tv::Handle<tv::Element> overlay_;  // owned by the scene; read only while the engine lives
  bool loaded_ = true;
  bool destroyed_ = false;
};

void SimulatedAdPage::Click() {
  if (auto shown = ad.lock()) shown->OnBodyClicked();
}

void SimulatedAdPage::Close() {
  if (auto shown = ad.lock()) shown->OnCloseClicked();
}

class SimulatedAdNative : public AdNative {
 public:
  explicit SimulatedAdNative(std::shared_ptr<SimulatedAdSdk::State> state) : state_(std::move(state)) {}

  void LoadInterstitial(const AdRequest& request, Loaded loaded, AdFailure) override {
    const double now = state_->engine ? state_->engine->clock.realTimeSinceStartup() : 0;
    state_->loads.push_back({now + SimulatedAdSdk::LoadSeconds, request, std::move(loaded)});
  }

 private:
  std::shared_ptr<SimulatedAdSdk::State> state_;
};

}  // namespace

SimulatedAdSdk::SimulatedAdSdk(tv::Engine& engine, tv::Scene* scene) : state_(std::make_shared<State>()) {
  state_->engine = &engine;
  state_->scene = scene;
}

SimulatedAdSdk::~SimulatedAdSdk() {
  // Advertisements may outlive the SDK object (the controller owns them) but not the
  // engine: they stop reaching for it once the SDK is gone
  state_->engine = nullptr;
}

bool SimulatedAdSdk::IsInitialized() { return state_->initialized; }

void SimulatedAdSdk::Initialize(const AdSdkConfig&, std::function<void()> success, AdFailure) {
  state_->initialized = true;
  if (success) success();
}

std::shared_ptr<AdNative> SimulatedAdSdk::CreateAdNative() { return std::make_shared<SimulatedAdNative>(state_); }

void SimulatedAdSdk::Update(double realTime) {
  // Taken out first: the callbacks start new loads and shows
  std::vector<std::weak_ptr<SimulatedInterstitial>> announce;
  announce.swap(state_->announce);
  for (auto& weak : announce) {
    if (auto ad = weak.lock()) ad->AnnounceShown();
  }
  std::vector<State::PendingLoad> due;
  for (auto it = state_->loads.begin(); it != state_->loads.end();) {
    if (it->due <= realTime) {
      due.push_back(std::move(*it));
      it = state_->loads.erase(it);
    } else {
      ++it;
    }
  }
  for (State::PendingLoad& load : due) {
    if (load.loaded) load.loaded(std::make_shared<SimulatedInterstitial>(state_));
  }
}

AdSdkProvider SimulatedAdSdkProvider() {
  return [](tv::Element& host) -> std::shared_ptr<AdSdk> {
    return std::make_shared<SimulatedAdSdk>(host.engine(), host.scene());
  };
}

}  // namespace tovalen
