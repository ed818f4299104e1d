/*
 * Runs the life of the scene tree: creates and copies elements, drives component callbacks from
 * Awake to OnDestroy, and advances one frame per Step. New components and activity changes are
 * handled at once or, while sceneLoadDepth_ is above zero, parked in pendingAwake_ and
 * pendingRefresh_ until the outermost EndSceneLoad replays them. Destroy only marks and queues;
 * DestroyNow frees at the end of Step, so raw element pointers in the lists stay valid through the
 * frame.
 */
#include "engine/core/engine.hpp"

#include <algorithm>

namespace tv {

Engine::Engine() = default;

Engine::~Engine() {
  // Components may reach the engine from OnDestroy; tear down while it still exists
  for (Element* e : elementOrder_) {
    for (auto& c : e->components_) {
      if (c->enabledCalled_) c->OnDisable();
    }
  }
  // A second pass, so each OnDisable has run before the first OnDestroy.
  for (Element* e : elementOrder_) {
    for (auto& c : e->components_) {
      if (c->awoken_) c->OnDestroy();
    }
  }
  for (Component* c : components_) routines_.StopOwnedBy(c);
}

Scene* Engine::CreateScene(std::string name) {
  scenes_.push_back(std::make_unique<Scene>(std::move(name)));
  return scenes_.back().get();
}

Element* Engine::CreateElement(std::string name, Element* parent, Scene* scene) {
  if (parent) scene = parent->scene_;
  std::unique_ptr<Element> owned(new Element(*this, nextElementId_++, std::move(name), scene));
  Element* e = owned.get();
  elements_.push_back(std::move(owned));
  elementOrder_.push_back(e);
  elementsById_.emplace(e->id_, e);
  if (parent) {
    e->parent_ = parent;
    parent->children_.push_back(e);
  } else if (scene) {
    scene->roots.push_back(e);
  }
  return e;
}

Element* Engine::Duplicate(const Element& original) {
  struct Copier {
    Engine& engine;
    Element* Copy(const Element& from, Element* parent) {
      Element* to = engine.CreateElement(from.name_, parent, parent ? nullptr : from.scene_);
      to->activeSelf_ = from.activeSelf_;
      to->hideFlags = from.hideFlags;
      to->rect = from.rect;
      for (Element* child : from.children_) Copy(*child, to);
      return to;
    }
  };
  // Build the tree inactive-free of callbacks first, then add components in tree order
  BeginSceneLoad();
  Element* copy = Copier{*this}.Copy(original, original.parent_);
  struct Filler {
    static void Fill(const Element& from, Element* to) {
      for (const auto& c : from.components_) {
        // A component whose Clone gives null is left out of the copy.
        if (auto clone = c->Clone()) {
          clone->enabled_ = c->enabled_;
          to->Attach(std::move(clone));
        }
      }
      // Copy appended the children in this same order and callbacks are still held back, so index
      // i names the same child in both trees.
      for (std::size_t i = 0; i < from.children_.size(); ++i) Fill(*from.children_[i], to->children_[i]);
    }
  };
  Filler::Fill(original, copy);
  EndSceneLoad();
  return copy;
}

void Engine::Destroy(Element* element) {
  if (!element || element->destroyed_) return;
  struct Marker {
    static void Mark(Element* e) {
      e->destroyed_ = true;
      for (Element* c : e->children_) Mark(c);
    }
  };
  // Marks the whole subtree but queues only its top: DestroyNow walks down from there, and the
  // early return above keeps a marked descendant from being queued again.
  Marker::Mark(element);
  destroyQueue_.push_back(element);
}

Element* Engine::FindElement(std::uint64_t id) const {
  auto it = elementsById_.find(id);
  return it == elementsById_.end() || it->second->destroyed_ ? nullptr : it->second;
}

Component* Engine::FindComponent(std::uint64_t instanceId) const {
  auto it = componentsById_.find(instanceId);
  return it == componentsById_.end() || it->second->element_->destroyed_ ? nullptr : it->second;
}

Element* Engine::FindActiveElement(const std::string& name) const {
  for (Element* e : elementOrder_) {
    if (e->destroyed_ || !e->scene_ || !e->scene_->loaded) continue;
    if (e->name_ == name && e->activeInHierarchy()) return e;
  }
  return nullptr;
}

void Engine::BeginSceneLoad() { ++sceneLoadDepth_; }

void Engine::EndSceneLoad() {
  // Loads nest: after two Begins the first End lowers the depth to 1 and returns, the second
  // reaches 0 and replays.
  if (--sceneLoadDepth_ > 0) return;
  std::vector<Component*> pending;
  // Swapped out because a callback below may start another load, which would otherwise grow the
  // vector being walked.
  pending.swap(pendingAwake_);
  for (Component* c : pending) {
    if (c->element_->destroyed_) continue;
    // An element that is inactive now keeps its components unawoken; RefreshActivation wakes them
    // once it becomes active.
    if (c->element_->activeInHierarchy()) {
      Awaken(c);
      SyncEnabled(c);
    }
  }
  std::vector<Element*> refresh;
  refresh.swap(pendingRefresh_);
  for (Element* e : refresh) {
    if (!e->destroyed_) RefreshActivation(e);
  }
}

void Engine::OnComponentAdded(Component* c) {
  c->seq_ = nextComponentSeq_++;
  componentsById_.emplace(c->seq_, c);
  components_.push_back(c);
  componentsDirty_ = true;
  if (sceneLoadDepth_ > 0) {
    pendingAwake_.push_back(c);
    return;
  }
  if (c->element_->activeInHierarchy()) {
    Awaken(c);
    SyncEnabled(c);
  }
}

void Engine::Awaken(Component* c) {
  if (c->awoken_) return;
  c->awoken_ = true;
  c->Awake();
}

// Compares the wanted state with enabledCalled_, so OnEnable and OnDisable alternate however often
// this runs. The flag flips before the callback, so a nested call sees the new state.
void Engine::SyncEnabled(Component* c) {
  bool active = c->element_->activeInHierarchy() && !c->element_->destroyed_;
  bool should = active && c->enabled_ && c->awoken_;
  if (should && !c->enabledCalled_) {
    c->enabledCalled_ = true;
    c->OnEnable();
  } else if (!should && c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  // Tests activity alone: a component that is merely disabled keeps its routines, one on an
  // inactive or marked element loses them.
  if (!active) routines_.StopOwnedBy(c);
}

void Engine::RefreshActivation(Element* root) {
  if (sceneLoadDepth_ > 0) {
    // Applied by EndSceneLoad, so elements that existed before the load still get
    // their OnDisable / Awake / OnEnable
    if (std::find(pendingRefresh_.begin(), pendingRefresh_.end(), root) == pendingRefresh_.end()) {
      pendingRefresh_.push_back(root);
    }
    return;
  }
  bool active = root->activeInHierarchy();
  // Copy: callbacks may add components or children
  std::vector<Component*> comps;
  for (auto& c : root->components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (active) Awaken(c);
    SyncEnabled(c);
  }
  std::vector<Element*> children = root->children_;
  for (Element* child : children) {
    // Under an active root, a child that is itself off stays inactive either way and is skipped;
    // under an inactive root every child is visited so that it gets disabled.
    if (child->activeSelf_ || !active) RefreshActivation(child);
  }
}

RoutineClock Engine::routineClock() const {
  return {clock.time(), clock.realTimeSinceStartup(), clock.deltaTime(), clock.unscaledDeltaTime(),
          clock.frameCount()};
}

void Engine::Step(double realDelta) {
  clock.Advance(realDelta);
  if (componentsDirty_) {
    // Lower UpdateOrder first, ties by creation: orders 0, -10, 0 with seq 1, 2, 3 run as 2, 1, 3.
    // Removal keeps the order, so only an addition sets the flag.
    std::stable_sort(components_.begin(), components_.end(), [](Component* a, Component* b) {
      if (a->UpdateOrder() != b->UpdateOrder()) return a->UpdateOrder() < b->UpdateOrder();
      return a->seq_ < b->seq_;
    });
    componentsDirty_ = false;
  }
  // Snapshot: components added during Update wait for the next frame
  std::vector<Component*> updating = components_;
  for (Component* c : updating) {
    if (!c->isActiveAndEnabled() || !c->awoken_) continue;
    if (!c->started_) {
      c->started_ = true;
      c->Start();
      // Start may have switched its own component off; Update is then skipped, and started_ stays
      // set, so Start does not run again.
      if (!c->isActiveAndEnabled()) continue;
    }
    c->Update();
  }
  routines_.ResumeDue(routineClock());
  updating = components_;
  for (Component* c : updating) {
    if (c->isActiveAndEnabled() && c->started_) c->LateUpdate();
  }
  std::vector<Element*> queue;
  // A Destroy called from OnDisable or OnDestroy below lands in the emptied destroyQueue_ and
  // waits for the next frame.
  queue.swap(destroyQueue_);
  for (Element* e : queue) DestroyNow(e);
}

void Engine::DestroyNow(Element* element) {
  // Children first, so every subtree is gone before its parent
  std::vector<Element*> children = element->children_;
  for (Element* child : children) DestroyNow(child);
  for (auto& c : element->components_) {
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    routines_.StopOwnedBy(c.get());
    std::erase(components_, c.get());
    componentsById_.erase(c->seq_);
    std::erase(pendingAwake_, c.get());
  }
  element->DetachFromParent();
  std::erase(pendingRefresh_, element);
  std::erase(elementOrder_, element);
  elementsById_.erase(element->id_);
  // Frees the element and the components it owns, so it comes after the last use of either.
  std::erase_if(elements_, [element](const std::unique_ptr<Element>& p) { return p.get() == element; });
}

}  // namespace tv
