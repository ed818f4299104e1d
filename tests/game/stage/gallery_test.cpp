// The illustration gallery: rows and their background rows, paging, the view, the panel
// found in the scene or built in code, and the main-menu entry button.
#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "support/stage_fixture.hpp"

namespace tovalen {
namespace {

class Gallery : public StageFixture {
 protected:
  // The twenty built-in rows, seeded at creation
  void AddDefaultGallery(const std::function<void(TovalenRovuvuDE&)>& more = {}) {
    // `more` runs after seeding is switched on but before the story starts, so a test can still
    // supply its own rows or turn the gallery off.
    AddStage([&](TovalenRovuvuDE& s) {
      s.useDefaultCgData = true;
      if (more) more(s);
    });
  }
  std::string Page() const { return story->galleryPageText ? story->galleryPageText->text : "<none>"; }
  std::string Title() const { return story->galleryTitleText ? story->galleryTitleText->text : "<none>"; }
  // Live elements of that name anywhere in the scene
  int CountNamed(const std::string& name) const {
    int n = 0;
    // Inactive elements are counted too, because a closed panel is only hidden and a duplicate of
    // it would otherwise go unnoticed. Destroyed elements and those outside a scene are left out.
    for (tv::Element* e : engine.allElements()) n += !e->destroyed() && e->scene() && e->name() == name;
    return n;
  }
  // Looks at direct children only and returns null when none has the name.
  tv::Element* Child(tv::Element* parent, const std::string& name) const {
    for (tv::Element* c : parent->children()) {
      if (c->name() == name) return c;
    }
    return nullptr;
  }
};

TEST_F(Gallery, TwentyRowsOpenAtTheFirstAndPreviousWrapsToTheLast) {
  AddDefaultGallery();
  ASSERT_EQ(story->cgEntries.size(), 20u);
  story->OpenCgGallery();
  ASSERT_NE(story->galleryRoot, nullptr);
  EXPECT_TRUE(story->galleryRoot->activeSelf());
  EXPECT_TRUE(story->AnyOverlayOpen());
  EXPECT_EQ(Page(), "1 / 20");
  EXPECT_EQ(Title(), "夜幕下的企划书");
  EXPECT_TRUE(story->galleryPrevButton->interactable);
  EXPECT_TRUE(story->galleryNextButton->interactable);

  // The page label counts from 1 while the index counts from 0. Going back from index 0 wraps to
  // 19, shown as "20 / 20", and the next step wraps to 0 again.
  story->galleryPrevButton->Click();
  EXPECT_EQ(Page(), "20 / 20");
  EXPECT_EQ(Title(), "雨夜共读");
  story->galleryNextButton->Click();
  EXPECT_EQ(Page(), "1 / 20");
  story->galleryCloseButton->Click();
  EXPECT_FALSE(story->galleryRoot->activeSelf());
}

TEST_F(Gallery, OneRowDisablesBothArrows) {
  AddStage([](TovalenRovuvuDE& s) { s.cgEntries = {{"CG_X", "", "CGs/x"}}; });
  story->OpenCgGallery();
  EXPECT_EQ(Page(), "1 / 1");
  EXPECT_EQ(Title(), "CG_X");  // an empty title shows the id
  EXPECT_FALSE(story->galleryPrevButton->interactable);
  EXPECT_FALSE(story->galleryNextButton->interactable);
  // Calling NextCg directly bypasses the disabled button. With one row the step wraps back to the
  // same row, so the page must not change.
  story->NextCg();
  EXPECT_EQ(Page(), "1 / 1");
}

TEST_F(Gallery, ReopensAtTheRowLastShown) {
  AddDefaultGallery();
  story->OpenCgGallery();
  // Six steps from index 0 reach index 6, shown as page 7. Closing keeps the index, so the next
  // opening starts there.
  for (int i = 0; i < 6; ++i) story->NextCg();
  story->CloseCgGallery();
  story->OpenCgGallery();
  EXPECT_EQ(Page(), "7 / 20");
  EXPECT_EQ(Title(), "栖汀之夜");
  // An index set out of range is clamped at the next opening
  story->galleryIndex = 99;
  // With 20 rows the highest valid index is 19, so 99 becomes 19 and the label reads "20 / 20".
  story->OpenCgGallery();
  EXPECT_EQ(Page(), "20 / 20");
}

TEST_F(Gallery, PicturesResolveLikeBackgroundsAndMissingOnesAreGrey) {
  auto first = GiveTexture("CGs/cg01_office_glasses");
  AddDefaultGallery();
  story->OpenCgGallery();
  EXPECT_EQ(ShownTexture(story->galleryDisplayImage), first);
  EXPECT_EQ(story->galleryDisplayImage->color, tv::Color::White());
  // Illustrations keep their aspect, whereas scene backgrounds are stretched over the image.
  EXPECT_TRUE(story->galleryDisplayImage->preserveAspect);

  story->NextCg();  // nothing registered resolves "CG_02"
  // The first row's picture must be taken off; otherwise it would stay on view under the title of
  // the second row. No stock background is registered either, so grey is all that is left.
  EXPECT_EQ(story->galleryDisplayImage->sprite, nullptr);
  EXPECT_EQ(story->galleryDisplayImage->color, (tv::Color{0.2f, 0.2f, 0.2f, 1}));
}

TEST_F(Gallery, RowWithoutItsOwnPictureShowsTheDefaultBackground) {
  auto cafe = GiveTexture("Backgrounds/01_cafe_interior");
  AddDefaultGallery([](TovalenRovuvuDE& s) {
    // The one difference from the test above is this registered row. CG_01 has no loadable
    // picture, its id matches no stock word, and the guess therefore ends at the café, which now
    // resolves. The colour is white because a picture was found, even though it is not the row's
    // own.
    s.backgroundEntries.push_back({"", "Backgrounds/01_cafe_interior", "", nullptr});
  });
  story->OpenCgGallery();
  EXPECT_EQ(ShownTexture(story->galleryDisplayImage), cafe);
  EXPECT_EQ(story->galleryDisplayImage->color, tv::Color::White());
}

TEST_F(Gallery, AddOrUpdateChangesRowsInPlace) {
  AddStage([](TovalenRovuvuDE& s) {
    // "B" exists in both lists and "A" only among the illustrations, so the test can tell an
    // update in place from an added row.
    s.cgEntries = {{"A", "a", "CGs/a"}, {"B", "b", "CGs/b"}};
    s.backgroundEntries = {{"B", "Old/b", "custom", nullptr}};
  });
  // An empty title is accepted and overwrites the old one. The new path goes into both lists,
  // while keywords that are already set stay.
  story->AddOrUpdateCgEntry("B", "", "CGs/b2");
  ASSERT_EQ(story->cgEntries.size(), 2u);
  EXPECT_EQ(story->cgEntries[1].title, "");
  EXPECT_EQ(story->cgEntries[1].resourcePath, "CGs/b2");
  ASSERT_EQ(story->backgroundEntries.size(), 1u);
  EXPECT_EQ(story->backgroundEntries[0].resourcePath, "CGs/b2");
  EXPECT_EQ(story->backgroundEntries[0].keywords, "custom");  // kept when set

  // An unknown id is appended to both lists. The new background row takes the id as its keyword,
  // since it has none to keep.
  story->AddOrUpdateCgEntry("C", "c", "CGs/c");
  ASSERT_EQ(story->cgEntries.size(), 3u);
  EXPECT_EQ(story->cgEntries[2].cgId, "C");
  ASSERT_EQ(story->backgroundEntries.size(), 2u);
  EXPECT_EQ(story->backgroundEntries[1].backgroundId, "C");
  EXPECT_EQ(story->backgroundEntries[1].keywords, "C");

  // A row needs an id and a path. Either one empty makes the call do nothing, in both lists.
  story->AddOrUpdateCgEntry("D", "d", "");
  story->AddOrUpdateCgEntry("", "e", "CGs/e");
  EXPECT_EQ(story->cgEntries.size(), 3u);
  EXPECT_EQ(story->backgroundEntries.size(), 2u);
}

TEST_F(Gallery, DefaultRowsAreTwentyInOrderAndApplyingAgainChangesNothing) {
  AddStage();
  story->EnsureDefaultCgData();
  // These are copies of the lists, so the second call can be compared with the state before it.
  auto rows = story->cgEntries;
  auto backgrounds = story->backgroundEntries;
  ASSERT_EQ(rows.size(), 20u);
  ASSERT_EQ(backgrounds.size(), 20u);
  EXPECT_EQ(rows[0].cgId, "CG_01");
  EXPECT_EQ(rows[4].title, "花火大会");
  EXPECT_EQ(rows[19].resourcePath, "CGs/cg20_study_rain");
  // Index 12 holds CG_13, because the ids count from 1.
  EXPECT_EQ(backgrounds[12].backgroundId, "CG_13");
  EXPECT_EQ(backgrounds[12].resourcePath, "CGs/cg13_blonde_office");
  EXPECT_EQ(backgrounds[12].keywords, "CG_13");
  // The second call finds each id already present and updates it with the same values, so neither
  // the size nor the order may change.
  story->EnsureDefaultCgData();
  ASSERT_EQ(story->cgEntries.size(), 20u);
  ASSERT_EQ(story->backgroundEntries.size(), 20u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(story->cgEntries[i].title, rows[i].title);
    EXPECT_EQ(story->backgroundEntries[i].resourcePath, backgrounds[i].resourcePath);
  }
}

TEST_F(Gallery, SeededIllustrationsAreBackgroundsEvenWithTheGalleryOff) {
  auto fireworks = GiveTexture("CGs/cg05_fireworks_yukata");
  // The switch governs the panel and its menu button, not the data. The story can name
  // illustrations as backgrounds, so their rows have to be registered even when the gallery is
  // off.
  AddDefaultGallery([](TovalenRovuvuDE& s) { s.enableCgGallery = false; });
  story->ShowBackground("CG_05");
  EXPECT_EQ(ShownTexture(backgroundImage), fireworks);
}

TEST_F(Gallery, SeedingLeavesAConfiguredListAlone) {
  // Seeding is all or nothing: one configured row is enough to keep the twenty built-in rows out,
  // and they are not merged in behind it.
  AddDefaultGallery([](TovalenRovuvuDE& s) { s.cgEntries = {{"Mine", "t", "CGs/mine"}}; });
  EXPECT_EQ(story->cgEntries.size(), 1u);
}

TEST_F(Gallery, DisabledOrEmptyGalleryNeitherOpensNorBuilds) {
  AddStage([](TovalenRovuvuDE& s) { s.enableCgGallery = false; });
  // A row is present, so the switch alone must stop all three calls. The second half turns this
  // round, with the switch on and the list empty.
  story->cgEntries = {{"A", "a", "CGs/a"}};
  story->OpenCgGallery();
  story->EnsureGalleryUI();
  story->EnsureGalleryMenuButton();
  EXPECT_EQ(story->galleryRoot, nullptr);
  EXPECT_EQ(CountNamed("CGGalleryRoot"), 0);
  EXPECT_EQ(CountNamed("Button_CG_Menu"), 0);

  story->enableCgGallery = true;
  story->cgEntries.clear();
  story->OpenCgGallery();
  EXPECT_EQ(CountNamed("CGGalleryRoot"), 0);
}

// One expected element of the built panel. Anchors are fractions of the parent's rectangle, so a
// row can be checked without knowing any screen size.
struct PanelRow {
  const char* name;
  const char* parent;
  tv::Vec2 anchorMin;
  tv::Vec2 anchorMax;
  tv::Color color;  // the image's colour, or the label's
};

TEST_F(Gallery, BuiltPanelFollowsTheLayoutTable) {
  AddStage([](TovalenRovuvuDE& s) { s.cgEntries = {{"A", "a", "CGs/a"}}; });
  // Building the panel does not open it: it stays inactive until OpenCgGallery shows it. As the
  // canvas's last child it draws over the screens created earlier.
  story->EnsureGalleryUI();
  ASSERT_NE(story->galleryRoot, nullptr);
  EXPECT_FALSE(story->galleryRoot->activeSelf());
  EXPECT_EQ(canvasElement->children().back(), story->galleryRoot);

  // The order of the rows matters, because the loop compares it with the sibling order inside the
  // panel. Panel rows have to be listed in the order in which they are created.
  const PanelRow table[] = {
      {"CGGalleryRoot", "Canvas", {0, 0}, {1, 1}, {0, 0, 0, 0.82f}},
      {"CGGalleryPanel", "CGGalleryRoot", {0.08f, 0.06f}, {0.92f, 0.94f}, {0.08f, 0.09f, 0.12f, 0.96f}},
      {"CGGalleryTitleText", "CGGalleryPanel", {0.04f, 0.91f}, {0.72f, 0.98f}, {1, 1, 1, 1}},
      {"CGGalleryPageText", "CGGalleryPanel", {0.72f, 0.91f}, {0.86f, 0.98f}, {1, 1, 1, 0.85f}},
      {"Button_CGClose", "CGGalleryPanel", {0.87f, 0.915f}, {0.97f, 0.975f}, {0.34f, 0.36f, 0.42f, 1}},
      {"CGGalleryImage", "CGGalleryPanel", {0.05f, 0.14f}, {0.95f, 0.88f}, {1, 1, 1, 1}},
      {"Button_CGPrev", "CGGalleryPanel", {0.2f, 0.035f}, {0.34f, 0.095f}, {0.28f, 0.33f, 0.44f, 1}},
      {"Button_CGNext", "CGGalleryPanel", {0.66f, 0.035f}, {0.8f, 0.095f}, {0.28f, 0.33f, 0.44f, 1}},
      {"CGGalleryHintText", "CGGalleryPanel", {0.36f, 0.032f}, {0.64f, 0.098f}, {1, 1, 1, 0.7f}},
  };
  tv::Element* panel = Child(story->galleryRoot, "CGGalleryPanel");
  ASSERT_NE(panel, nullptr);
  // Advances only for direct children of the panel. The root and the panel itself are in the table
  // too but must not shift the expected index.
  int panelChild = 0;
  for (const PanelRow& row : table) {
    tv::Element* e = story->FindElementByName(row.name);
    ASSERT_NE(e, nullptr) << row.name;
    ASSERT_NE(e->parent(), nullptr) << row.name;
    EXPECT_EQ(e->parent()->name(), row.parent) << row.name;
    EXPECT_EQ(e->rect.anchorMin, row.anchorMin) << row.name;
    EXPECT_EQ(e->rect.anchorMax, row.anchorMax) << row.name;
    // With zero offsets the anchors alone set the size. Button_CGPrev, for example, spans 0.2 to
    // 0.34, which is 14 % of the panel's width, and Button_CGNext mirrors it at 0.66 to 0.8.
    EXPECT_EQ(e->rect.offsetMin, (tv::Vec2{0, 0})) << row.name;
    EXPECT_EQ(e->rect.offsetMax, (tv::Vec2{0, 0})) << row.name;
    // The image is asked for first and the label only when there is no image, which matches the
    // meaning of the table's colour column.
    const tv::Graphic* look = e->GetComponent<tv::Image>();
    if (!look) look = e->GetComponent<tv::Text>();
    ASSERT_NE(look, nullptr) << row.name;
    EXPECT_EQ(look->color, row.color) << row.name;
    // Created in table order: later siblings draw over earlier ones
    if (e->parent() == panel) {
      EXPECT_EQ(e->GetSiblingIndex(), panelChild++) << row.name;
    }
  }

  EXPECT_EQ(story->galleryDisplayImage->element()->name(), "CGGalleryImage");
  EXPECT_TRUE(story->galleryDisplayImage->preserveAspect);
  EXPECT_EQ(story->galleryTitleText->fontSize, 30);
  EXPECT_EQ(story->galleryTitleText->alignment, tv::TextAnchor::MiddleLeft);
  EXPECT_EQ(story->galleryTitleText->horizontalOverflow, tv::HorizontalWrapMode::Wrap);
  EXPECT_EQ(story->galleryTitleText->verticalOverflow, tv::VerticalWrapMode::Truncate);
  EXPECT_EQ(story->galleryPageText->fontSize, 24);
  EXPECT_EQ(story->galleryPageText->alignment, tv::TextAnchor::MiddleRight);
  auto* hint = story->FindComponentByName<tv::Text>("CGGalleryHintText");
  EXPECT_EQ(hint->text, "主菜单 → CG鉴赏，可浏览本作全部插入 CG");
  EXPECT_EQ(hint->fontSize, 20);
  EXPECT_EQ(hint->alignment, tv::TextAnchor::MiddleCenter);
  EXPECT_EQ(story->galleryTitleText->font, hint->font);  // one font for the panel
  const std::pair<tv::Button*, const char*> labels[] = {
      {story->galleryCloseButton, "返回"}, {story->galleryPrevButton, "上一张"}, {story->galleryNextButton, "下一张"}};
  // The captions sit on child elements. Passing true also searches inactive ones, as the panel is
  // still closed here.
  for (const auto& [button, label] : labels) {
    ASSERT_NE(button, nullptr) << label;
    EXPECT_EQ(button->element()->GetComponentInChildren<tv::Text>(true)->text, label);
  }

  // Reused afterwards: a second call builds nothing
  story->EnsureGalleryUI();
  story->OpenCgGallery();
  EXPECT_EQ(CountNamed("CGGalleryRoot"), 1);
  EXPECT_EQ(CountNamed("Button_CGNext"), 1);
}

TEST_F(Gallery, PanelOfTheSceneIsFoundAndWired) {
  // The scene's panel is incomplete on purpose: it has no title, no previous button and no inner
  // panel. It must be used as it stands, without building the missing parts and without failing on
  // the null references.
  tv::Element* root = engine.CreateElement("CGGalleryRoot", canvasElement);
  root->SetActive(false);
  auto* image = engine.CreateElement("CGGalleryImage", root)->AddComponent<tv::Image>();
  auto* page = engine.CreateElement("CGGalleryPageText", root)->AddComponent<tv::Text>();
  auto* next = engine.CreateElement("Button_CGNext", root)->AddComponent<tv::Button>();
  auto* close = engine.CreateElement("Button_CGClose", root)->AddComponent<tv::Button>();
  // The story is added after the panel's elements so that it can find them by name, even though
  // the root is inactive.
  AddDefaultGallery();
  story->OpenCgGallery();
  EXPECT_EQ(story->galleryRoot, root);
  EXPECT_EQ(story->galleryDisplayImage, image);
  EXPECT_EQ(story->galleryPageText, page);
  EXPECT_EQ(story->galleryTitleText, nullptr);  // missing labels are skipped
  EXPECT_EQ(CountNamed("CGGalleryPanel"), 0);
  EXPECT_TRUE(root->activeSelf());
  // The page label changes only if the story attached its own handler to the scene's button, so
  // this checks the wiring as well as the lookup.
  next->Click();
  EXPECT_EQ(page->text, "2 / 20");
  close->Click();
  EXPECT_FALSE(root->activeSelf());
}

class GalleryMenuButton : public Gallery {
 protected:
  // A main menu with a start, a load and a settings button, the load button carrying a
  // listener given with the scene and an inactive label under a frame
  void BuildMenu() {
    // Start stands before the load button and settings after it. A copy that was merely appended
    // to the menu would therefore land behind settings and fail the sibling check.
    engine.CreateElement("Button_Start", menuRoot)->AddComponent<tv::Button>();
    loadElement = engine.CreateElement("Button_Load_Menu", menuRoot);
    loadElement->rect.anchorMin = {0.4f, 0.3f};
    loadElement->AddComponent<tv::Image>()->color = {0.1f, 0.2f, 0.3f, 1};
    auto* load = loadElement->AddComponent<tv::Button>();
    // Plays the part of a listener saved with the scene. It only counts calls, so a copy that
    // still carried it would give itself away by raising loadClicks.
    load->onClick.AddPersistentListener({"Story", "TovalenRovuvuDE", "OpenLoadPanel", [this] { ++loadClicks; }});
    tv::Element* frame = engine.CreateElement("Frame", loadElement);
    loadLabel = engine.CreateElement("Label", frame)->AddComponent<tv::Text>();
    loadLabel->text = "读取";
    // The label is nested and inactive, so finding it takes a search that goes below direct
    // children and includes hidden elements.
    loadLabel->element()->SetActive(false);
    engine.CreateElement("Button_Settings_Menu", menuRoot)->AddComponent<tv::Button>();
  }

  tv::Element* loadElement = nullptr;
  tv::Text* loadLabel = nullptr;
  // Calls of the load button's scene listener; it must stay 0 when the copied button is clicked.
  int loadClicks = 0;
};

TEST_F(GalleryMenuButton, CopiesTheLoadButtonRightAfterIt) {
  BuildMenu();
  AddDefaultGallery();
  story->EnsureGalleryMenuButton();
  story->EnsureGalleryMenuButton();  // made once
  ASSERT_EQ(CountNamed("Button_CG_Menu"), 1);
  auto* button = story->FindComponentByName<tv::Button>("Button_CG_Menu");
  ASSERT_NE(button, nullptr);
  tv::Element* copy = button->element();
  EXPECT_EQ(copy->parent(), menuRoot);
  // Placement, anchors and image colour come from the load button, so the entry fits whatever menu
  // the scene has.
  EXPECT_EQ(copy->GetSiblingIndex(), loadElement->GetSiblingIndex() + 1);
  EXPECT_EQ(copy->rect.anchorMin, (tv::Vec2{0.4f, 0.3f}));
  EXPECT_EQ(copy->GetComponent<tv::Image>()->color, (tv::Color{0.1f, 0.2f, 0.3f, 1}));
  // The caption is replaced on the copy alone. The next check would fail if both buttons shared
  // one label.
  EXPECT_EQ(copy->GetComponentInChildren<tv::Text>(true)->text, "CG鉴赏");
  EXPECT_EQ(loadLabel->text, "读取");

  // Opens the gallery and nothing else: the load button's scene listener is not copied
  button->Click();
  // The panel did not have to be built beforehand: opening the gallery makes it when it is
  // missing.
  ASSERT_NE(story->galleryRoot, nullptr);
  EXPECT_TRUE(story->galleryRoot->activeSelf());
  EXPECT_EQ(loadClicks, 0);
  // The original must still work as before, with its own listener called exactly once.
  loadElement->GetComponent<tv::Button>()->Click();
  EXPECT_EQ(loadClicks, 1);
}

TEST_F(GalleryMenuButton, BuiltUnderTheMenuWhenThereIsNoLoadButton) {
  AddDefaultGallery();
  story->EnsureGalleryMenuButton();
  // Building the panel may ask for the menu button as well, and the count on the next line shows
  // that still just one exists.
  story->EnsureGalleryUI();
  ASSERT_EQ(CountNamed("Button_CG_Menu"), 1);
  tv::Element* e = story->FindElementByName("Button_CG_Menu");
  EXPECT_EQ(e->parent(), menuRoot);
  // With nothing to copy, the button gets fixed anchors: 0.37 to 0.63 is 26 % of the menu's width,
  // centred on 0.5.
  EXPECT_EQ(e->rect.anchorMin, (tv::Vec2{0.37f, 0.24f}));
  EXPECT_EQ(e->rect.anchorMax, (tv::Vec2{0.63f, 0.31f}));
  EXPECT_EQ(e->rect.offsetMin, (tv::Vec2{0, 0}));
  EXPECT_EQ(e->rect.offsetMax, (tv::Vec2{0, 0}));
  EXPECT_EQ(e->GetComponent<tv::Image>()->color, (tv::Color{0.27f, 0.42f, 0.63f, 1}));
  EXPECT_EQ(e->GetComponentInChildren<tv::Text>(true)->text, "CG鉴赏");
  e->GetComponent<tv::Button>()->Click();
  EXPECT_TRUE(story->galleryRoot->activeSelf());
}

TEST_F(GalleryMenuButton, SceneButtonIsKeptAsItIs) {
  BuildMenu();
  // This button has neither an image nor a label, and the load button is there to be copied, but
  // an existing element of that name stops the story from making another.
  tv::Element* own = engine.CreateElement("Button_CG_Menu", menuRoot);
  own->AddComponent<tv::Button>();
  AddDefaultGallery();
  story->EnsureGalleryMenuButton();
  story->OpenCgGallery();
  EXPECT_EQ(CountNamed("Button_CG_Menu"), 1);
  EXPECT_EQ(story->FindElementByName("Button_CG_Menu"), own);
}

TEST_F(GalleryMenuButton, NoMenuRootNoButton) {
  menuRoot->SetName("NotTheMenu");  // not found by name either
  // The load button exists, yet without a menu root there is no entry button, so the button to
  // copy is not enough on its own.
  BuildMenu();
  AddDefaultGallery([](TovalenRovuvuDE& s) { s.menuRoot = nullptr; });
  ASSERT_EQ(story->menuRoot, nullptr);
  // Opening must work without the menu button, since the panel hangs under the canvas and not
  // under the menu.
  story->OpenCgGallery();
  EXPECT_EQ(CountNamed("Button_CG_Menu"), 0);
  EXPECT_TRUE(story->galleryRoot->activeSelf());
}

}  // namespace
}  // namespace tovalen
