/*
 * Checks that a Handle gives its target while that lives, and null from the moment Destroy marks
 * it or its parent. Conversion to a base type keeps the same target, and elements created later
 * are not taken for the old one.
 */
#include "engine/core/handle.hpp"

#include <gtest/gtest.h>

#include "support/headless_fixture.hpp"

namespace {

struct Tag : tv::Component {
  std::unique_ptr<tv::Component> Clone() const override { return std::make_unique<Tag>(); }
};

class HandleTest : public tv::testing::EngineFixture {
 protected:
  tv::Scene* scene = engine.CreateScene("Main");
};

TEST_F(HandleTest, ResolvesWhileTheTargetLivesAndToNothingOnceDestroyed) {
  tv::Element* parent = engine.CreateElement("Parent", nullptr, scene);
  tv::Element* child = engine.CreateElement("Child", parent);
  tv::Handle<tv::Element> childRef = child;
  tv::Handle<Tag> tagRef = child->AddComponent<Tag>();
  tv::Handle<tv::Component> baseRef = tagRef;
  EXPECT_EQ(childRef.get(), child);
  EXPECT_EQ(tagRef->element(), child);
  EXPECT_TRUE(baseRef);

  // Marked by Destroy: nothing at once, through the parent's destruction too
  engine.Destroy(parent);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(tagRef);
  EXPECT_FALSE(baseRef);
  Step();
  // The step has removed the elements by now, so get must answer without relying on the old
  // address.
  EXPECT_EQ(childRef.get(), nullptr);
  EXPECT_EQ(tagRef.get(), nullptr);

  // A new element does not revive an old handle, whatever address it gets
  for (int i = 0; i < 8; ++i) engine.CreateElement("Child", nullptr, scene)->AddComponent<Tag>();
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(tagRef);
}

TEST_F(HandleTest, EmptyAndUnattachedHandlesResolveToNothing) {
  tv::Handle<tv::Element> none;
  tv::Handle<Tag> null = nullptr;
  Tag loose;
  // loose is alive but belongs to no element, and that alone makes the handle resolve to nothing.
  tv::Handle<Tag> unattached = &loose;
  EXPECT_FALSE(none);
  EXPECT_FALSE(null);
  EXPECT_FALSE(unattached);

  tv::Element* e = engine.CreateElement("E", nullptr, scene);
  tv::Handle<tv::Element> ref = e;
  ref.reset();
  EXPECT_FALSE(ref);
}

}  // namespace
