// The engine: owns every element, the loaded scenes, the routine scheduler and the
// platform state, and runs one frame per Step.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   tv::Engine engine;
//   tv::Scene* scene = engine.CreateScene("Main");
//   tv::Element* root = engine.CreateElement("Canvas", nullptr, scene);
//   engine.Step(tv::config::FrameStep);   // one frame
//
// One frame: input (fed by the back end before Step) -> UI dispatch (components with a
// low UpdateOrder) -> Update of every component -> routines whose waits are over ->
// LateUpdate (layout) -> deferred destruction. Drawing reads the tree after Step.
// Services (resources, audio mixer, preference store, fonts, Android bridge) are
// non-owning pointers set by whoever assembles the engine; each may be null.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/element.hpp"
#include "engine/platform/clock.hpp"
#include "engine/platform/input.hpp"
#include "engine/platform/log.hpp"
#include "engine/platform/screen.hpp"
#include "engine/routine/scheduler.hpp"

namespace tv {

class ResourceLoader;
class Mixer;
class PrefStore;
class FontResolver;
class TextMetrics;
class ScreenCapture;
class AndroidBridge;

class Engine {
 public:
  Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // Platform state
  Clock clock;
  Input input;
  Screen screen;
  Device device;
  Log log;

  // Services (not owned)
  ResourceLoader* resources = nullptr;
  Mixer* mixer = nullptr;
  PrefStore* prefs = nullptr;
  FontResolver* fonts = nullptr;
  TextMetrics* textMetrics = nullptr;  // set by a back end that draws text
  ScreenCapture* screenCapture = nullptr;  // likewise: small pictures of the screen (a save slot's)
  AndroidBridge* android = nullptr;

  // Scenes and elements
  Scene* CreateScene(std::string name);
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  // A parent's scene wins over the scene argument; no parent and no scene: a template
  Element* CreateElement(std::string name, Element* parent = nullptr, Scene* scene = nullptr);
  // Copy of the element and its whole subtree (components through their Clone), under
  // the same parent, placed last
  Element* Duplicate(const Element& original);
  // Marks the element and its subtree; removal happens at the end of the frame
  void Destroy(Element* element);
  // Every element held in memory, in creation order (templates included)
  const std::vector<Element*>& allElements() const { return elementOrder_; }
  // The element or component with that id while it lives (not yet marked by Destroy);
  // constant time, for handles
  Element* FindElement(std::uint64_t id) const;
  Component* FindComponent(std::uint64_t instanceId) const;
  // First element of that name, active in the hierarchy, in a loaded scene
  Element* FindActiveElement(const std::string& name) const;
  // First component of the type whose element is active, in a loaded scene
  template <class T>
  T* FindActiveComponent() const {
    for (Element* e : elementOrder_) {
      if (e->destroyed() || !e->scene() || !e->scene()->loaded || !e->activeInHierarchy()) continue;
      if (T* c = e->GetComponent<T>()) return c;
    }
    return nullptr;
  }
  // While loading a scene file, Awake/OnEnable wait until EndSceneLoad
  void BeginSceneLoad();
  void EndSceneLoad();

  // Frames
  void Step(double realDelta);
  std::uint64_t frame() const { return clock.frameCount(); }

  // Routines
  RoutineScheduler& routines() { return routines_; }
  RoutineClock routineClock() const;

  // Quit
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Asked when the player closes the window: true keeps it open (the game asks first)
  std::function<bool()> closeRequested;
  // Called when the system is about to suspend the program (a phone sends the app to the
  // background, where it may be ended without a word): what must last is made durable here
  std::function<void()> suspending;

  // Lifecycle plumbing used by Element and Component
  void OnComponentAdded(Component* component);
  void RefreshActivation(Element* root);

 private:
  void DestroyNow(Element* element);
  void Awaken(Component* c);
  void SyncEnabled(Component* c);

  std::vector<std::unique_ptr<Scene>> scenes_;
  std::vector<std::unique_ptr<Element>> elements_;
  std::vector<Element*> elementOrder_;
  std::unordered_map<std::uint64_t, Element*> elementsById_;
  std::unordered_map<std::uint64_t, Component*> componentsById_;
  std::vector<Component*> components_;  // creation order
  std::vector<Component*> pendingAwake_;
  std::vector<Element*> pendingRefresh_;  // activity changed during a scene load
  std::vector<Element*> destroyQueue_;
  RoutineScheduler routines_;
  std::uint64_t nextElementId_ = 1;
  std::uint64_t nextComponentSeq_ = 1;
  int sceneLoadDepth_ = 0;
  bool quitRequested_ = false;
  bool componentsDirty_ = false;
};

}  // namespace tv
