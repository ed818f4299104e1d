/*
 * Checks the element tree: deferred destruction, copies of subtrees, sibling order, and lookups by
 * name and type. Destroy only marks elements, which lookups then skip; the running step later
 * takes them out of the scene and the engine's list. Elements created with neither parent nor
 * scene serve as templates: the engine lists them, but the active lookups pass them over until
 * they are put under an element of a scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/headless_fixture.hpp"

namespace {

// Reduces elements to names, so that one comparison covers both count and order. Duplicates keep
// their name, so equal names can stand for different elements.
std::vector<std::string> Names(const std::vector<tv::Element*>& elements) {
  std::vector<std::string> out;
  for (const tv::Element* e : elements) out.push_back(e->name());
  return out;
}

// Overrides Clone, so Duplicate carries the component and its value over to the copy.
struct Tag : tv::Component {
  explicit Tag(std::string v = {}) : value(std::move(v)) {}
  std::string value;
  std::unique_ptr<tv::Component> Clone() const override { return std::make_unique<Tag>(value); }
};
// Has no Clone of its own, and Duplicate leaves such a component out of the copy.
struct NotCopyable : tv::Component {};

// Runs a callback from Update
struct Hook : tv::Component {
  std::function<void()> onUpdate;
  int updates = 0;
  void Update() override {
    ++updates;
    if (onUpdate) onUpdate();
  }
  void OnDestroy() override { ++destroyed; }
  // Shared by all hooks and kept between tests, so a test must set it to 0 before it counts.
  static inline int destroyed = 0;
};

class Hierarchy : public tv::testing::EngineFixture {
 protected:
  tv::Scene* scene = engine.CreateScene("Main");
};

TEST_F(Hierarchy, DestroyingOwnElementAndParentFromUpdateIsDeferred) {
  tv::Element* parent = engine.CreateElement("Panel", nullptr, scene);
  tv::Element* self = engine.CreateElement("Button", parent);
  tv::Element* sibling = engine.CreateElement("Label", parent);
  tv::Element* survivor = engine.CreateElement("Other", nullptr, scene);
  sibling->AddComponent<Hook>();
  auto* hook = self->AddComponent<Hook>();
  auto* later = survivor->AddComponent<Hook>();
  Hook::destroyed = 0;
  bool sawSelfStillThere = false;
  int selfUpdates = 0;
  hook->onUpdate = [&] {
    ++selfUpdates;
    // This destroys the element whose Update is still running. If memory were released at once,
    // the rest of this lambda and its captures would be gone while in use.
    engine.Destroy(self);
    engine.Destroy(parent);
    engine.Destroy(parent);  // twice is harmless
    // Still in memory, but lookups skip them
    sawSelfStillThere = self->name() == "Button" && self->destroyed() && parent->destroyed();
    EXPECT_EQ(engine.FindActiveElement("Button"), nullptr);
    EXPECT_EQ(engine.FindActiveElement("Label"), nullptr);
    // The hooks on self and sibling still exist, but their elements are marked, so the search goes
    // on to the survivor's.
    EXPECT_EQ(engine.FindActiveComponent<Hook>(), later);
  };
  Step(1);
  EXPECT_TRUE(sawSelfStillThere);
  EXPECT_EQ(selfUpdates, 1);  // the component itself is gone now
  EXPECT_EQ(later->updates, 1);
  // One for self and one for the sibling. OnDestroy runs once for each, although self was marked
  // directly and also lies under a parent destroyed twice.
  EXPECT_EQ(Hook::destroyed, 2);
  EXPECT_EQ(Names(engine.allElements()), (std::vector<std::string>{"Other"}));
  EXPECT_EQ(Names(scene->roots), (std::vector<std::string>{"Other"}));
  Step(1);
  EXPECT_EQ(later->updates, 2);
}

TEST_F(Hierarchy, ChildDestroyedBeforeItsParentInTheSameFrame) {
  tv::Element* parent = engine.CreateElement("P", nullptr, scene);
  tv::Element* child = engine.CreateElement("C", parent);
  engine.CreateElement("G", child);
  // The child is marked by itself first and then lies in the subtree of its destroyed parent; the
  // step must cope with both and leave nothing behind.
  engine.Destroy(child);
  engine.Destroy(parent);
  Step(1);
  EXPECT_TRUE(engine.allElements().empty());
  EXPECT_TRUE(scene->roots.empty());
}

TEST_F(Hierarchy, DuplicateCopiesTheSubtree) {
  tv::Element* root = engine.CreateElement("Root", nullptr, scene);
  tv::Element* row = engine.CreateElement("Row", root);
  row->rect.offsetMin = {1, 2};
  row->rect.offsetMax = {30, 40};
  row->hideFlags = tv::HideInHierarchy;
  tv::Element* icon = engine.CreateElement("Icon", row);
  icon->SetActive(false);
  engine.CreateElement("Text", row)->AddComponent<Tag>("hello");
  row->AddComponent<NotCopyable>();
  row->AddComponent<Tag>("row");
  // A sibling behind the row shows where the copy goes: to the end of the parent's children, not
  // next to the original.
  engine.CreateElement("After", root);

  tv::Element* copy = engine.Duplicate(*row);
  ASSERT_NE(copy, row);
  EXPECT_EQ(copy->name(), "Row");
  EXPECT_EQ(copy->parent(), root);
  EXPECT_EQ(copy->scene(), scene);
  EXPECT_EQ(Names(root->children()), (std::vector<std::string>{"Row", "After", "Row"}));
  EXPECT_EQ(copy->rect.offsetMin, (tv::Vec2{1, 2}));
  EXPECT_EQ(copy->rect.offsetMax, (tv::Vec2{30, 40}));
  EXPECT_EQ(copy->hideFlags, static_cast<std::uint32_t>(tv::HideInHierarchy));
  EXPECT_EQ(Names(copy->children()), (std::vector<std::string>{"Icon", "Text"}));
  // An element's own active flag is copied, so Icon stays off in the copy while Text stays on.
  EXPECT_FALSE(copy->children()[0]->activeSelf());
  EXPECT_TRUE(copy->children()[1]->activeSelf());
  EXPECT_EQ(copy->GetComponent<NotCopyable>(), nullptr);
  ASSERT_NE(copy->GetComponent<Tag>(), nullptr);
  EXPECT_EQ(copy->GetComponent<Tag>()->value, "row");
  EXPECT_EQ(copy->children()[1]->GetComponent<Tag>()->value, "hello");
  // The copy is independent of the original
  copy->children()[1]->SetName("Changed");
  EXPECT_EQ(row->children()[1]->name(), "Text");
}

TEST_F(Hierarchy, DuplicateOfARootAndOfATemplate) {
  tv::Element* root = engine.CreateElement("Root", nullptr, scene);
  tv::Element* copy = engine.Duplicate(*root);
  EXPECT_EQ(Names(scene->roots), (std::vector<std::string>{"Root", "Root"}));
  EXPECT_EQ(copy->parent(), nullptr);
  tv::Element* prefab = engine.CreateElement("Prefab");
  tv::Element* instance = engine.Duplicate(*prefab);
  EXPECT_EQ(instance->scene(), nullptr);
  EXPECT_EQ(engine.FindActiveElement("Prefab"), nullptr);  // templates are not in a scene
  // The instance had no scene; it takes over that of its new parent, and from then on lookups find
  // it.
  instance->SetParent(root);
  EXPECT_EQ(instance->scene(), scene);
  EXPECT_EQ(engine.FindActiveElement("Prefab"), instance);
}

TEST_F(Hierarchy, SiblingIndex) {
  tv::Element* p = engine.CreateElement("P", nullptr, scene);
  tv::Element* a = engine.CreateElement("A", p);
  tv::Element* b = engine.CreateElement("B", p);
  tv::Element* c = engine.CreateElement("C", p);
  EXPECT_EQ(b->GetSiblingIndex(), 1);
  c->SetSiblingIndex(0);
  EXPECT_EQ(Names(p->children()), (std::vector<std::string>{"C", "A", "B"}));
  // Indexes out of range are clamped: 99 puts C last, and -5 below leaves A first.
  c->SetSiblingIndex(99);
  EXPECT_EQ(Names(p->children()), (std::vector<std::string>{"A", "B", "C"}));
  a->SetSiblingIndex(-5);
  EXPECT_EQ(Names(p->children()), (std::vector<std::string>{"A", "B", "C"}));
  // The index is the place after the move: with A taken out, B and C remain, and A goes in at 1
  // between them.
  a->SetSiblingIndex(1);
  EXPECT_EQ(Names(p->children()), (std::vector<std::string>{"B", "A", "C"}));
  EXPECT_EQ(c->GetSiblingIndex(), 2);
  // Roots of a scene are siblings too
  tv::Element* q = engine.CreateElement("Q", nullptr, scene);
  q->SetSiblingIndex(0);
  EXPECT_EQ(Names(scene->roots), (std::vector<std::string>{"Q", "P"}));
  // Re-parenting appends; a cycle is refused
  a->SetParent(q);
  EXPECT_EQ(Names(q->children()), (std::vector<std::string>{"A"}));
  EXPECT_EQ(a->Path(), "Q/A");
  // q is the parent of a, so this would close a loop; q stays a root.
  q->SetParent(a);
  EXPECT_EQ(q->parent(), nullptr);
}

TEST_F(Hierarchy, FindActiveElementAndAllElements) {
  tv::Scene* other = engine.CreateScene("Other");
  tv::Element* hiddenParent = engine.CreateElement("Holder", nullptr, scene);
  tv::Element* hidden = engine.CreateElement("Name", hiddenParent);
  // Name is never switched off itself, only its parent is, so the lookup must take ancestors into
  // account.
  hiddenParent->SetActive(false);
  tv::Element* unloaded = engine.CreateElement("Name", nullptr, other);
  other->loaded = false;
  tv::Element* prefab = engine.CreateElement("Name");
  // Three elements bear the name, each ruled out for its own reason: an inactive parent, a scene
  // that is not loaded, and no scene.
  EXPECT_EQ(engine.FindActiveElement("Name"), nullptr);
  tv::Element* visible = engine.CreateElement("Name", nullptr, scene);
  EXPECT_EQ(engine.FindActiveElement("Name"), visible);
  EXPECT_EQ(engine.FindActiveElement("name"), nullptr);  // exact names
  hiddenParent->SetActive(true);
  EXPECT_EQ(engine.FindActiveElement("Name"), hidden);  // creation order decides
  // allElements applies none of those filters and keeps the order of creation.
  EXPECT_EQ(engine.allElements(), (std::vector<tv::Element*>{hiddenParent, hidden, unloaded, prefab, visible}));
}

TEST_F(Hierarchy, FindActiveComponentSkipsInactiveAndTemplates) {
  tv::Element* prefab = engine.CreateElement("Prefab");
  prefab->AddComponent<Tag>("template");
  tv::Element* off = engine.CreateElement("Off", nullptr, scene);
  off->SetActive(false);
  off->AddComponent<Tag>("off");
  EXPECT_EQ(engine.FindActiveComponent<Tag>(), nullptr);
  tv::Element* on = engine.CreateElement("On", nullptr, scene);
  auto* tag = on->AddComponent<Tag>("on");
  EXPECT_EQ(engine.FindActiveComponent<Tag>(), tag);
  // The search includes the element it starts from, since the tag sits on that element and not on
  // a child.
  EXPECT_EQ(on->GetComponentInChildren<Tag>(false), tag);
  EXPECT_EQ(off->GetComponentInChildren<Tag>(false), nullptr);
  // The argument true lets inactive elements count as well.
  EXPECT_NE(off->GetComponentInChildren<Tag>(true), nullptr);
}

}  // namespace
