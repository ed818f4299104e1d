/*
 * Checks the order in which the story finds elements and components by name. An element is looked
 * for under the canvas first, then among active elements, and last in a scan of all elements that
 * also takes inactive ones. Component lookup has no middle step. The tests place several elements
 * of the same name in different spots and states, so the one returned shows which step found it.
 */
#include <gtest/gtest.h>

#include "support/shell_fixture.hpp"

namespace tovalen {
namespace {

class UiLookup : public ShellFixture {
 protected:
  void SetUp() override { AddStory(); }
  // An element without a parent is put into the scene, as one without a scene would count as a
  // template and be passed over by the full scan.
  tv::Element* Make(const std::string& name, tv::Element* parent, bool active = true) {
    tv::Element* e = engine.CreateElement(name, parent, parent ? nullptr : scene);
    e->SetActive(active);
    return e;
  }
};

TEST_F(UiLookup, CanvasWalkIsDepthFirstParentFirstInactiveIncluded) {
  // An earlier sibling's whole subtree comes before a later sibling
  tv::Element* a = Make("A", canvasElement);
  // This one lies two levels down under an inactive parent, and the walk still reaches it before
  // the sibling created next.
  tv::Element* deep = Make("Dup", Make("B", a, false));
  Make("Dup", canvasElement);
  EXPECT_EQ(story->FindElementByName("Dup"), deep);
  // A node comes before its children
  tv::Element* parent = Make("Twin", canvasElement, false);
  Make("Twin", parent);
  EXPECT_EQ(story->FindElementByName("Twin"), parent);
}

// Being under the canvas outweighs both being active and being created first. Outside the canvas
// an active element beats an earlier inactive one, and once both are inactive the first created is
// found.
TEST_F(UiLookup, CanvasBeatsActiveElementsWhichBeatTheFullScan) {
  tv::Element* earlyOutside = Make("Target", nullptr);  // created first, active
  tv::Element* underCanvas = Make("Target", canvasElement, false);
  EXPECT_EQ(story->FindElementByName("Target"), underCanvas);

  tv::Element* inactiveFirst = Make("Loose", nullptr, false);
  tv::Element* activeLater = Make("Loose", nullptr);
  EXPECT_EQ(story->FindElementByName("Loose"), activeLater);
  activeLater->SetActive(false);
  EXPECT_EQ(story->FindElementByName("Loose"), inactiveFirst);
  (void)earlyOutside;
}

TEST_F(UiLookup, FullScanPassesOverTemplatesHiddenAndUnloadedElements) {
  tv::Element* templ = engine.CreateElement("Orphan");  // no scene: a template
  EXPECT_EQ(templ->scene(), nullptr);
  EXPECT_EQ(story->FindElementByName("Orphan"), nullptr);

  // Made inactive so that the search among active elements cannot find it and only the full scan
  // decides.
  tv::Element* hidden = Make("Hidden", nullptr, false);
  hidden->hideFlags = tv::DontSave;
  EXPECT_EQ(story->FindElementByName("Hidden"), nullptr);
  // Clearing the flag makes the same element findable, so the flags alone were the reason it was
  // passed over.
  hidden->hideFlags = tv::HideNone;
  EXPECT_EQ(story->FindElementByName("Hidden"), hidden);

  tv::Scene* other = engine.CreateScene("Other");
  other->loaded = false;
  // Inactive for the same reason; the scene not being loaded is then what excludes it.
  engine.CreateElement("Elsewhere", nullptr, other)->SetActive(false);
  EXPECT_EQ(story->FindElementByName("Elsewhere"), nullptr);
}

// A difference in case or a trailing space is enough to miss, and an empty name gives null instead
// of some unnamed element.
TEST_F(UiLookup, NamesCompareExactlyAndEmptyFindsNothing) {
  EXPECT_EQ(story->FindElementByName("mainmenuroot"), nullptr);
  EXPECT_EQ(story->FindElementByName("MainMenuRoot "), nullptr);
  EXPECT_EQ(story->FindElementByName("MainMenuRoot"), menuRoot);
  EXPECT_EQ(story->FindElementByName(""), nullptr);
  EXPECT_EQ(story->FindComponentByName<tv::Text>(""), nullptr);
}

// A matching name without the wanted component does not end the search: the first Label is passed
// over and the inactive second one is found. If no match has the kind, the result is null.
TEST_F(UiLookup, ComponentLookupPassesOverElementsWithoutTheKind) {
  Make("Label", canvasElement);  // same name, no text label
  tv::Element* withText = Make("Label", canvasElement, false);
  auto* text = withText->AddComponent<tv::Text>();
  EXPECT_EQ(story->FindComponentByName<tv::Text>("Label"), text);
  EXPECT_EQ(story->FindComponentByName<tv::Button>("Label"), nullptr);
  EXPECT_EQ(story->FindComponentByName<tv::InputField>("PlayerNameInput"),
            Find("PlayerNameInput")->GetComponent<tv::InputField>());
  EXPECT_EQ(story->FindComponentByName<tv::Image>("IntroProgressFill"),
            Find("IntroProgressFill")->GetComponent<tv::Image>());
}

// Element lookup would return the active element here. Component lookup returns the inactive one
// because it was created first, and moves on to the active one only when hide flags exclude the
// first.
TEST_F(UiLookup, ComponentLookupOutsideTheCanvasUsesOnlyTheFullScan) {
  auto* inactive = Make("Outside", nullptr, false)->AddComponent<tv::Button>();
  auto* active = Make("Outside", nullptr)->AddComponent<tv::Button>();
  // No search among active elements: the first in memory wins
  EXPECT_EQ(story->FindComponentByName<tv::Button>("Outside"), inactive);
  inactive->element()->hideFlags = tv::HideInHierarchy;
  EXPECT_EQ(story->FindComponentByName<tv::Button>("Outside"), active);
}

// A null canvas just skips the first step. The history root lies under the canvas but is still
// found, as the later steps cover those elements as well.
TEST_F(UiLookup, WithoutACanvasActiveElementsComeFirstThenTheFullScan) {
  story->canvas = nullptr;
  tv::Element* inactiveRoot = Make("Screen", nullptr, false);
  tv::Element* activeRoot = Make("Screen", nullptr);
  EXPECT_EQ(story->FindElementByName("Screen"), activeRoot);
  activeRoot->SetActive(false);
  EXPECT_EQ(story->FindElementByName("Screen"), inactiveRoot);
  // The canvas's elements are found by the other steps too
  EXPECT_EQ(story->FindElementByName("HistoryPopup"), historyRoot);
}

}  // namespace
}  // namespace tovalen
