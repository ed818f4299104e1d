/*
 * Maintains the element tree through raw parent and child pointers. An element with a parent is
 * listed in that parent's children, one without in its scene's roots, and list order is sibling
 * order. Changes of parent or active flag call RefreshActivation last, once the new state is in
 * place.
 */
#include "engine/core/element.hpp"

#include <algorithm>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"

namespace tv {

Element::Element(Engine& engine, std::uint64_t id, std::string name, Scene* scene)
    : engine_(&engine), id_(id), name_(std::move(name)), scene_(scene) {}

Element::~Element() = default;

bool Element::activeInHierarchy() const {
  for (const Element* e = this; e; e = e->parent_) {
    if (!e->activeSelf_) return false;
  }
  return true;
}

void Element::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  engine_->RefreshActivation(this);
}

void Element::DetachFromParent() {
  // The fallback to children_ only gives the reference something to bind to; the return below
  // comes before any use.
  std::vector<Element*>& siblings = parent_ ? parent_->children_ : (scene_ ? scene_->roots : children_);
  if (!parent_ && !scene_) return;
  std::erase(siblings, this);
  parent_ = nullptr;
}

void Element::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (Element* c : children_) c->SetSceneRecursive(scene);
}

// A null parent moves the element to the end of its scene's roots. A parent from another scene
// takes the whole subtree into that scene.
void Element::SetParent(Element* parent) {
  if (parent == parent_) return;
  for (Element* p = parent; p; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  DetachFromParent();
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(this);
    if (parent->scene_ != scene_) SetSceneRecursive(parent->scene_);
  } else if (scene_) {
    scene_->roots.push_back(this);
  }
  engine_->RefreshActivation(this);
}

int Element::GetSiblingIndex() const {
  const std::vector<Element*>* siblings = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots : nullptr);
  if (!siblings) return 0;
  auto it = std::find(siblings->begin(), siblings->end(), this);
  return static_cast<int>(it - siblings->begin());
}

void Element::SetSiblingIndex(int index) {
  std::vector<Element*>* siblings = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots : nullptr);
  if (!siblings) return;
  std::erase(*siblings, this);
  // The index counts siblings without this element: moving A to 1 in A, B, C gives B, A, C.
  index = std::clamp(index, 0, static_cast<int>(siblings->size()));
  siblings->insert(siblings->begin() + index, this);
}

std::string Element::Path() const {
  std::string path = name_;
  for (const Element* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
  return path;
}

void Element::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->element_ = this;
  components_.push_back(std::move(component));
  // Comes last so that the engine receives a component already owned and linked to its element.
  engine_->OnComponentAdded(raw);
}

}  // namespace tv
