/*
 * Pins down the order of component lifecycle calls by comparing a log of them with an exact
 * expected list. The recorders append to one vector in the fixture, so calls from several
 * components form a single sequence. A test arranges elements, advances frames with Step and
 * drains the log with Take, so an expectation covers just the calls since the last drain. Setup
 * calls that are not drained would show up in the next comparison.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/headless_fixture.hpp"

namespace {

using Events = std::vector<std::string>;

// Writes "<tag>:<call>" for every lifecycle call
struct Recorder : tv::Component {
  Recorder(Events* events, std::string tag) : events(events), tag(std::move(tag)) {}
  Events* events;
  std::string tag;
  // Optional hooks, run after the call itself is noted, so whatever they trigger lands later in
  // the log. The overrides test them first because calling an empty std::function throws.
  std::function<void(Recorder&)> onAwake;
  std::function<void(Recorder&)> onUpdate;
  void Note(const char* what) { events->push_back(tag + ":" + what); }
  void Awake() override {
    Note("Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

class Lifecycle : public tv::testing::EngineFixture {
 protected:
  Events events;
  tv::Scene* scene = engine.CreateScene("Main");
  Recorder* Add(tv::Element* e, std::string tag) { return e->AddComponent<Recorder>(&events, std::move(tag)); }
  // Swapping with an empty vector leaves the log empty for the next phase of the test.
  Events Take() {
    Events out;
    out.swap(events);
    return out;
  }
};

TEST_F(Lifecycle, FullOrderForAnActiveElement) {
  tv::Element* e = engine.CreateElement("E", nullptr, scene);
  Add(e, "a");
  EXPECT_EQ(Take(), (Events{"a:Awake", "a:OnEnable"}));
  Step(2);
  // Start comes once and the other two once per frame: 1 + 2 * 2 = 5 entries.
  EXPECT_EQ(Take(), (Events{"a:Start", "a:Update", "a:LateUpdate", "a:Update", "a:LateUpdate"}));
  e->SetActive(false);
  Step(1);
  e->SetActive(true);
  // The frame stepped while inactive adds nothing, and reactivation does not repeat Awake.
  EXPECT_EQ(Take(), (Events{"a:OnDisable", "a:OnEnable"}));
  engine.Destroy(e);
  EXPECT_TRUE(Take().empty());  // deferred; a destroyed element no longer updates
  Step(1);
  EXPECT_EQ(Take(), (Events{"a:OnDisable", "a:OnDestroy"}));
}

TEST_F(Lifecycle, ComponentsUpdateInCreationOrderAndLowOrderFirst) {
  struct Early : Recorder {
    using Recorder::Recorder;
    // Below the default order, so this component goes first although it is added last.
    int UpdateOrder() const override { return -100; }
  };
  tv::Element* e = engine.CreateElement("E", nullptr, scene);
  Add(e, "a");
  Add(engine.CreateElement("F", nullptr, scene), "b");
  e->AddComponent<Early>(&events, "early");
  Take();
  Step(1);
  // Start has no pass of its own: it runs directly before its component's first Update. LateUpdate
  // is a second pass, begun after the last Update and using the same order.
  EXPECT_EQ(Take(), (Events{"early:Start", "early:Update", "a:Start", "a:Update", "b:Start", "b:Update",
                            "early:LateUpdate", "a:LateUpdate", "b:LateUpdate"}));
}

TEST_F(Lifecycle, AwakeWaitsUntilTheElementIsFirstActive) {
  tv::Element* parent = engine.CreateElement("P", nullptr, scene);
  tv::Element* child = engine.CreateElement("C", parent);
  parent->SetActive(false);
  Add(child, "c");
  Step(1);
  EXPECT_TRUE(Take().empty());
  // Activating the child alone is not enough: the parent is still inactive
  child->SetActive(false);
  child->SetActive(true);
  EXPECT_TRUE(Take().empty());
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Events{"c:Awake", "c:OnEnable"}));
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Events{"c:OnDisable", "c:OnEnable"}));  // Awake only once
}

TEST_F(Lifecycle, DisabledComponentAwakesButNeitherEnablesNorStarts) {
  struct StartsDisabled : Recorder {
    // Disabled while still being constructed, so the component is already off when the engine
    // first handles it.
    StartsDisabled(Events* events) : Recorder(events, "a") { SetEnabled(false); }
  };
  tv::Element* e = engine.CreateElement("E", nullptr, scene);
  auto* r = e->AddComponent<StartsDisabled>(&events);
  Step(2);
  EXPECT_EQ(Take(), (Events{"a:Awake"}));
  r->SetEnabled(true);
  Step(1);
  EXPECT_EQ(Take(), (Events{"a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
  r->SetEnabled(false);
  Step(1);
  EXPECT_EQ(Take(), (Events{"a:OnDisable"}));
}

TEST_F(Lifecycle, StartRunsBeforeTheFirstUpdateEvenForComponentsAddedMidFrame) {
  tv::Element* e = engine.CreateElement("E", nullptr, scene);
  Recorder* a = Add(e, "a");
  bool added = false;
  // The hook runs in every frame's Update, so the flag limits it to one added component.
  a->onUpdate = [&](Recorder&) {
    if (!added) {
      added = true;
      Add(e, "late");
    }
  };
  Take();
  Step(1);
  // The new component is awake at once but updates from the next frame on
  EXPECT_EQ(Take(), (Events{"a:Start", "a:Update", "late:Awake", "late:OnEnable", "a:LateUpdate"}));
  Step(1);
  EXPECT_EQ(Take(), (Events{"a:Update", "late:Start", "late:Update", "a:LateUpdate", "late:LateUpdate"}));
}

TEST_F(Lifecycle, SceneLoadDefersAwakeUntilEveryElementExists) {
  std::vector<bool> sawSibling;
  engine.BeginSceneLoad();
  tv::Element* first = engine.CreateElement("First", nullptr, scene);
  Recorder* r = Add(first, "first");
  // Installed after Add, which works only because the load holds Awake back. Outside a load, Awake
  // would already have run without the hook.
  r->onAwake = [&](Recorder&) { sawSibling.push_back(engine.FindActiveElement("Second") != nullptr); };
  engine.BeginSceneLoad();  // nested loads finish with the outermost
  tv::Element* second = engine.CreateElement("Second", nullptr, scene);
  Add(second, "second");
  tv::Element* hidden = engine.CreateElement("Hidden", nullptr, scene);
  hidden->SetActive(false);
  Add(hidden, "hidden");
  engine.EndSceneLoad();
  EXPECT_TRUE(events.empty());
  engine.EndSceneLoad();
  EXPECT_EQ(Take(), (Events{"first:Awake", "first:OnEnable", "second:Awake", "second:OnEnable"}));
  // Exactly one entry also shows that Awake ran once.
  EXPECT_EQ(sawSibling, std::vector<bool>{true});
  hidden->SetActive(true);
  EXPECT_EQ(Take(), (Events{"hidden:Awake", "hidden:OnEnable"}));
}

TEST_F(Lifecycle, ActivationChangedDuringALoadTakesEffectAtItsEnd) {
  tv::Element* existing = engine.CreateElement("Existing", nullptr, scene);
  Add(existing, "on");
  tv::Element* dormant = engine.CreateElement("Dormant", nullptr, scene);
  dormant->SetActive(false);
  Add(dormant, "off");
  Take();
  engine.BeginSceneLoad();
  existing->SetActive(false);
  dormant->SetActive(true);
  engine.EndSceneLoad();
  // The first component was already enabled and just needs OnDisable; the second had never been
  // active, so its Awake comes due now.
  EXPECT_EQ(Take(), (Events{"on:OnDisable", "off:Awake", "off:OnEnable"}));
}

TEST_F(Lifecycle, EngineTeardownDisablesThenDestroys) {
  // An engine of its own, so the test can destroy it and still read the log afterwards.
  auto local = std::make_unique<tv::Engine>();
  local->log.echoToStderr = false;
  tv::Element* e = local->CreateElement("E", nullptr, local->CreateScene("S"));
  e->AddComponent<Recorder>(&events, "a");
  tv::Element* off = local->CreateElement("Off", e);
  off->SetActive(false);
  off->AddComponent<Recorder>(&events, "never");
  Take();
  // Teardown delivers the calls without a further Step, unlike Destroy. The component that never
  // awoke gets neither OnDisable nor OnDestroy.
  local.reset();
  EXPECT_EQ(Take(), (Events{"a:OnDisable", "a:OnDestroy"}));
}

}  // namespace
