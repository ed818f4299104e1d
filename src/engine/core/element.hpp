// Scene elements: a named node of the scene tree with an active flag, children in
// sibling order, hide flags, a rectangle and components.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   tv::Element* box = engine.CreateElement("Box", canvasElement);
//   auto* img = box->AddComponent<tv::Image>();
//   box->SetActive(false);
//
// Elements are owned by the Engine and destroyed through Engine::Destroy (deferred to
// the end of the frame). An element with no scene is a template: it is held in memory
// but not part of any loaded scene. activeInHierarchy is true when the element and
// every ancestor are active.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/rect_transform.hpp"

namespace tv {

class Component;
class Engine;
class Scene;

enum HideFlags : std::uint32_t {
  HideNone = 0,
  HideInHierarchy = 1u << 0,
  DontSave = 1u << 1,
};

class Element {
 public:
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;
  ~Element();

  // Identity
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Engine& engine() const { return *engine_; }
  Scene* scene() const { return scene_; }
  std::uint64_t id() const { return id_; }
  std::uint32_t hideFlags = HideNone;
  bool destroyed() const { return destroyed_; }

  // Activity
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  // Hierarchy
  Element* parent() const { return parent_; }
  const std::vector<Element*>& children() const { return children_; }
  // Moves the element under a new parent (nullptr: a root of its scene), as last child
  void SetParent(Element* parent);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  // Path of names from the root, joined with '/'
  std::string Path() const;

  // Layout
  RectTransform rect;

  // Components
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  // Depth first, the element itself first, children in sibling order
  template <class T>
  T* GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Element* child : children_) {
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  Element(Engine& engine, std::uint64_t id, std::string name, Scene* scene);
  void Attach(std::unique_ptr<Component> component);
  void DetachFromParent();
  void SetSceneRecursive(Scene* scene);

  Engine* engine_;
  std::uint64_t id_;
  std::string name_;
  Scene* scene_;
  Element* parent_ = nullptr;
  std::vector<Element*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool destroyed_ = false;
};

// A loaded scene: a name, the game's identity, title, icon (a picture id) and theme colour
// (each empty when the scene gives none), the memory its window may keep for decoded
// media (0: the engine's default) and its root elements in order
class Scene {
 public:
  explicit Scene(std::string name) : name(std::move(name)) {}
  std::string name;
  std::string gameId;
  std::string gameTitle;
  std::string icon;
  std::string themeColor;
  std::size_t mediaMemoryBytes = 0;
  bool loaded = true;
  std::vector<Element*> roots;
};

}  // namespace tv
