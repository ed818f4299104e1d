/*
 * Checks when coroutine routines run, resume and get destroyed. The small coroutines at the top
 * write frame numbers, tags or pass counts through pointers into the test's local variables; a
 * test starts them on an Owner component, steps the engine and compares what was written.
 * Destruction is seen through Alive and OnExit, whose destructors run when the coroutine frame
 * goes away. Since those destructors write through pointers too, such a routine must be destroyed
 * before the variables it points to go out of scope.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/routine/routine.hpp"
#include "support/headless_fixture.hpp"

namespace {

struct Owner : tv::Component {};

// Sets a flag when the coroutine frame holding it is destroyed
struct Alive {
  explicit Alive(bool* destroyed) : destroyed(destroyed) {}
  ~Alive() { *destroyed = true; }
  bool* destroyed;
};

// Records the first pass and one entry after each wait, so waits + 1 in all. Started in frame 1
// with three waits it gives 1, 2, 3, 4; with no waits it finishes without suspending.
tv::Routine Record(tv::Engine* engine, std::vector<std::uint64_t>* frames, int waits) {
  frames->push_back(engine->frame());
  for (int i = 0; i < waits; ++i) {
    co_await tv::WaitForSeconds{0};
    frames->push_back(engine->frame());
  }
}

// Waits before the first entry, unlike Record, so the starting frame is missing: started in frame
// 1 it gives 2, 3.
tv::Routine WaitFrames(tv::Engine* engine, std::vector<std::uint64_t>* frames) {
  co_await tv::WaitFrame{};
  frames->push_back(engine->frame());
  co_await tv::WaitFrame{};
  frames->push_back(engine->frame());
}

// Writes endFrame only after the last wait, so a value still at 0 means the chain has not
// finished.
tv::Routine Chain(tv::Engine* engine, std::uint64_t* endFrame, float step, int count) {
  for (int i = 0; i < count; ++i) co_await tv::WaitForSeconds{step};
  *endFrame = engine->frame();
}

// The counterpart of Chain on real time; run side by side, the two show which clock a wait
// follows.
tv::Routine RealChain(tv::Engine* engine, std::uint64_t* endFrame, float step, int count) {
  for (int i = 0; i < count; ++i) co_await tv::WaitForRealSeconds{step};
  *endFrame = engine->frame();
}

// Counts one pass on starting and one for each resumption. It never returns, so the flag can be
// set only by something destroying the frame.
tv::Routine Forever(bool* destroyed, int* passes) {
  Alive alive(destroyed);
  for (;;) {
    ++*passes;
    co_await tv::WaitFrame{};
  }
}

// Takes a pointer to the handle because the handle exists only once StartRoutine has returned. The
// first wait makes sure the caller has assigned it before *self is read. After stopping itself the
// body runs on until its next co_await.
tv::Routine StopsItself(Owner* owner, tv::RoutineHandle* self, bool* destroyed, int* passes) {
  Alive alive(destroyed);
  ++*passes;
  co_await tv::WaitFrame{};
  ++*passes;
  owner->StopRoutine(*self);
  co_await tv::WaitFrame{};
  ++*passes;  // never reached
}

tv::Routine Tagged(std::vector<int>* order, int tag) {
  for (;;) {
    order->push_back(tag);
    co_await tv::WaitFrame{};
  }
}

tv::Routine Spawner(Owner* owner, std::vector<int>* order) {
  order->push_back(1);
  co_await tv::WaitFrame{};
  order->push_back(2);
  owner->StartRoutine(Tagged(order, 9));  // first pass now, then from the next frame
  co_await tv::WaitFrame{};
  order->push_back(3);
}

// Calls a function when the coroutine frame holding it is destroyed
struct OnExit {
  // Must hold a callable: calling an empty std::function throws, and a throw from this destructor
  // ends the program. A copy of the object would call f a second time.
  std::function<void()> f;
  ~OnExit() { f(); }
};

// Locals are destroyed in reverse order, so onExit runs before the destroyed flag is set. The
// final wait gives the routine the suspension at which it is destroyed.
tv::Routine StopsAllWithExitAction(Owner* owner, std::function<void()> onExit, bool* destroyed) {
  Alive alive(destroyed);
  OnExit exit{std::move(onExit)};
  owner->StopAllRoutines();  // includes this one: destroyed once it suspends
  co_await tv::WaitFrame{};
}

class Routines : public tv::testing::EngineFixture {
 protected:
  // These initialisers run after the base class has built the engine, and in this order, since
  // owner needs element.
  tv::Element* element = engine.CreateElement("Host", nullptr, engine.CreateScene("Main"));
  Owner* owner = element->AddComponent<Owner>();
};

TEST_F(Routines, FirstPassRunsAtOnce) {
  std::vector<std::uint64_t> frames;
  Step(2);
  tv::RoutineHandle h = owner->StartRoutine(Record(&engine, &frames, 1));
  // The entry is there before any further Step, so the first pass ran inside StartRoutine, in
  // frame 2.
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{2}));
  EXPECT_TRUE(engine.routines().IsRunning(h));
  // A routine with no wait finishes inside StartRoutine and leaves an empty handle
  tv::RoutineHandle done = owner->StartRoutine(Record(&engine, &frames, 0));
  EXPECT_FALSE(done);
  EXPECT_EQ(engine.routines().count(), 1);
}

TEST_F(Routines, ZeroWaitAndWaitFrameResumeNextFrame) {
  std::vector<std::uint64_t> zero;
  std::vector<std::uint64_t> frame;
  Step(1);
  owner->StartRoutine(Record(&engine, &zero, 3));
  owner->StartRoutine(WaitFrames(&engine, &frame));
  // Four more steps are enough for both to finish. Each zero wait costs one whole frame, so a loop
  // of them cannot run through within a single frame.
  Step(4);
  EXPECT_EQ(zero, (std::vector<std::uint64_t>{1, 2, 3, 4}));
  EXPECT_EQ(frame, (std::vector<std::uint64_t>{2, 3}));
}

TEST_F(Routines, StartedDuringUpdateWaitsForTheNextFrame) {
  struct Starter : tv::Component {
    // Has no initial value, so the test must assign it before the first Step calls Update.
    std::vector<std::uint64_t>* frames;
    bool started = false;
    void Update() override {
      if (started) return;
      // Set before starting, so later updates do not start further routines and the recorded
      // frames belong to one.
      started = true;
      StartRoutine(Record(&engine(), frames, 1));
    }
  };
  std::vector<std::uint64_t> frames;
  element->AddComponent<Starter>()->frames = &frames;
  Step(3);
  // The first pass runs in frame 1, inside Update. Its zero wait is not resumed later in that same
  // frame but in frame 2.
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{1, 2}));
}

TEST_F(Routines, TenShortWaitsKeepTheirTotal) {
  std::uint64_t end = 0;
  owner->StartRoutine(Chain(&engine, &end, 0.025f, 10));
  Step(14);
  EXPECT_EQ(end, 0u);
  Step(1);
  EXPECT_EQ(end, 15u);
}

TEST_F(Routines, GameAndRealTimeUnderTimeScale) {
  struct Case {
    float timeScale;
    std::uint64_t gameEnd;  // 0: never within 600 frames
    std::uint64_t realEnd;
  };
  // Both chains wait 4 times 0.25 s, one second in all. At half speed game time needs 120 frames
  // for it and real time still 60; at scale 0 game time stands still and its chain never ends.
  const Case cases[] = {{1.0f, 60, 60}, {0.5f, 120, 60}, {0.0f, 0, 60}};
  for (const Case& c : cases) {
    // A new engine for each case starts the frame count afresh, so the end frames compare directly
    // with the table.
    tv::Engine local;
    local.log.echoToStderr = false;
    local.clock.timeScale = c.timeScale;
    auto* o = local.CreateElement("E", nullptr, local.CreateScene("S"))->AddComponent<Owner>();
    std::uint64_t game = 0;
    std::uint64_t real = 0;
    o->StartRoutine(Chain(&local, &game, 0.25f, 4));
    o->StartRoutine(RealChain(&local, &real, 0.25f, 4));
    for (int i = 0; i < 600; ++i) local.Step(tv::config::FrameStep);
    EXPECT_EQ(game, c.gameEnd) << "timeScale " << c.timeScale;
    EXPECT_EQ(real, c.realEnd) << "timeScale " << c.timeScale;
  }
}

TEST_F(Routines, StoppingDestroysTheRoutine) {
  bool destroyed = false;
  int passes = 0;
  tv::RoutineHandle h = owner->StartRoutine(Forever(&destroyed, &passes));
  Step(2);
  // One pass on starting and one for each of the two steps.
  EXPECT_EQ(passes, 3);
  owner->StopRoutine(h);
  // The flag is set as soon as StopRoutine returns, with no step in between: a suspended routine
  // is destroyed at once.
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(engine.routines().IsRunning(h));
  Step(2);
  EXPECT_EQ(passes, 3);
  owner->StopRoutine(h);  // stopping again is harmless
}

TEST_F(Routines, StoppingItselfDestroysItAtItsNextWait) {
  bool destroyed = false;
  int passes = 0;
  tv::RoutineHandle self;
  // The first pass runs before self is assigned, which is harmless because StopsItself does not
  // read the handle until its second pass.
  self = owner->StartRoutine(StopsItself(owner, &self, &destroyed, &passes));
  EXPECT_EQ(passes, 1);
  Step(1);
  EXPECT_EQ(passes, 2);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(engine.routines().count(), 0);
  Step(2);
  EXPECT_EQ(passes, 2);
}

TEST_F(Routines, StopAllRoutinesOfAComponent) {
  bool a = false;
  bool b = false;
  bool other = false;
  int passes = 0;
  owner->StartRoutine(Forever(&a, &passes));
  owner->StartRoutine(Forever(&b, &passes));
  // A second component on the same element, to show that StopAllRoutines covers one component and
  // not the whole element.
  auto* second = element->AddComponent<Owner>();
  second->StartRoutine(Forever(&other, &passes));
  owner->StopAllRoutines();
  EXPECT_TRUE(a);
  EXPECT_TRUE(b);
  EXPECT_FALSE(other);
  second->StopAllRoutines();  // before the flags go out of scope
}

TEST_F(Routines, DeactivationAndDestructionStopThemDisablingDoesNot) {
  bool destroyed = false;
  int passes = 0;
  owner->StartRoutine(Forever(&destroyed, &passes));
  owner->SetEnabled(false);
  Step(2);
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(passes, 3);  // still resumed while the component is disabled
  // Deactivating the element destroys the routine within the call, without waiting for a step.
  element->SetActive(false);
  EXPECT_TRUE(destroyed);
  // An inactive element cannot start routines; the body never runs
  int never = 0;
  bool neverDestroyed = false;
  EXPECT_FALSE(owner->StartRoutine(Forever(&neverDestroyed, &never)));
  EXPECT_EQ(never, 0);

  element->SetActive(true);
  bool second = false;
  // The component is still disabled from above, and only the element was reactivated. The flag set
  // after the step below shows that the routine did start, so disabling prevents neither starting
  // nor resuming.
  owner->StartRoutine(Forever(&second, &passes));
  engine.Destroy(element);
  EXPECT_FALSE(second);  // destruction happens at the end of the frame
  Step(1);
  EXPECT_TRUE(second);
  EXPECT_EQ(engine.routines().count(), 0);
}

TEST_F(Routines, DeactivatingTheParentStopsThem) {
  tv::Element* child = engine.CreateElement("Child", element);
  auto* childOwner = child->AddComponent<Owner>();
  bool destroyed = false;
  int passes = 0;
  childOwner->StartRoutine(Forever(&destroyed, &passes));
  // Only the parent is switched off; the child's routine stops because its element is no longer
  // active through its parent.
  element->SetActive(false);
  EXPECT_TRUE(destroyed);
}

TEST_F(Routines, ResumeInStartOrderAndNewOnesWaitForTheNextPass) {
  std::vector<int> order;
  owner->StartRoutine(Spawner(owner, &order));
  owner->StartRoutine(Tagged(&order, 5));
  EXPECT_EQ(order, (std::vector<int>{1, 5}));
  order.clear();
  Step(1);
  EXPECT_EQ(order, (std::vector<int>{2, 9, 5}));  // 9 is the first pass, run inside 2
  order.clear();
  Step(1);
  // The spawned routine now takes its turn after 5, because it was started later, even though its
  // first pass ran earlier.
  EXPECT_EQ(order, (std::vector<int>{3, 5, 9}));
}

TEST_F(Routines, EngineTeardownDestroysLiveRoutines) {
  bool destroyed = false;
  int passes = 0;
  {
    tv::Engine local;
    auto* o = local.CreateElement("E", nullptr, local.CreateScene("S"))->AddComponent<Owner>();
    o->StartRoutine(Forever(&destroyed, &passes));
  }
  EXPECT_TRUE(destroyed);
}

TEST_F(Routines, DestructorsOfAStoppedFrameMayStopOtherRoutines) {
  bool a = false;
  bool b = false;
  bool c = false;
  int passes = 0;
  owner->StartRoutine(Forever(&a, &passes));
  auto* other = element->AddComponent<Owner>();
  // C belongs to the other component, so the StopAllRoutines on owner does not reach it; only the
  // exit action can stop it.
  tv::RoutineHandle hc = other->StartRoutine(Forever(&c, &passes));
  // Stops A and itself; its frame's destructors then stop C from outside any pass
  tv::RoutineHandle hb =
      owner->StartRoutine(StopsAllWithExitAction(owner, [&] { other->StopRoutine(hc); }, &b));
  EXPECT_FALSE(hb);
  EXPECT_TRUE(a);
  EXPECT_TRUE(b);
  EXPECT_TRUE(c);
  EXPECT_EQ(engine.routines().count(), 0);
  // Starts and steps one more routine to show that the nested stops left the engine able to run
  // and count routines as before.
  bool d = false;
  owner->StartRoutine(Forever(&d, &passes));
  Step(2);
  EXPECT_EQ(engine.routines().count(), 1);
  owner->StopAllRoutines();
  EXPECT_TRUE(d);
}

}  // namespace
