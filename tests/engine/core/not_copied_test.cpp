/*
 * Checks a wrapper that falls back to a default value when its owner is copied, but otherwise
 * reads and writes like the value it holds. One helper builds an owner with every member changed
 * from its default, and another asserts that the wrapped members are back at theirs.
 */
#include "engine/core/not_copied.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace {

struct Drag {
  bool active = false;
  int presses = 0;
};

// An owner with a defaulted copy: settings travel, NotCopied members start afresh
struct Owner {
  std::string setting;
  tv::NotCopied<Drag> drag;
  tv::NotCopied<std::vector<int>> listeners;
  tv::NotCopied<std::function<int()>> onDone;
  tv::NotCopied<tv::Vec2> velocity;
};

Owner InUse() {
  Owner o;
  o.setting = "kept";
  o.drag.active = true;
  o.drag.presses = 3;
  o.listeners.push_back(7);
  o.onDone = [] { return 1; };
  o.velocity = tv::Vec2{4, 5};
  return o;
}

void ExpectFresh(const Owner& o) {
  EXPECT_FALSE(o.drag.active);
  EXPECT_EQ(o.drag.presses, 0);
  EXPECT_TRUE(o.listeners.empty());
  EXPECT_FALSE(o.onDone);
  EXPECT_EQ(o.velocity, (tv::Vec2{0, 0}));
}

TEST(NotCopied, ACopyOfItsOwnerStartsAfresh) {
  Owner original = InUse();
  Owner copy = original;
  EXPECT_EQ(copy.setting, "kept");
  ExpectFresh(copy);
  // The original keeps its state
  EXPECT_TRUE(original.drag.active);
  EXPECT_EQ(original.listeners.size(), 1u);
  EXPECT_EQ(original.onDone(), 1);

  // The target is in use too, so assignment must reset its wrapped members, neither keeping the
  // old values nor taking the original's.
  Owner assigned = InUse();
  assigned = original;
  EXPECT_EQ(assigned.setting, "kept");
  ExpectFresh(assigned);
}

TEST(NotCopied, ReadsAndWritesAsItsValue) {
  Owner o = InUse();
  std::vector<int> seen = o.listeners;  // into a plain value: copied
  EXPECT_EQ(seen, (std::vector<int>{7}));
  tv::Vec2 v = o.velocity + tv::Vec2{1, 1};
  EXPECT_EQ(v, (tv::Vec2{5, 6}));
  // Assigning a plain value is stored, unlike assignment from another owner.
  o.drag = Drag{true, 9};
  EXPECT_EQ(o.drag.presses, 9);
  o.onDone = nullptr;
  EXPECT_FALSE(o.onDone);
}

}  // namespace
