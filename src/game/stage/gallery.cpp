// The illustration gallery: rows registered both as gallery entries and as backgrounds,
// opening and closing, paging with wrap-around, and the view of the shown row.
#include <algorithm>

#include "engine/core/element.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

namespace {

// Registration writes each illustration into two lists under one id, so the view can later find
// its picture through the same lookup that serves backgrounds. The paging and opening methods only
// move galleryIndex and then hand over to RefreshGalleryView, which copies the row at that index
// into the widgets. EnsureGalleryUI has to run first, since the refresh does nothing without a
// display image.
struct DefaultCg {
  const char* id;
  const char* title;
  const char* path;
};

constexpr DefaultCg DefaultCgRows[] = {
    {"CG_01", "夜幕下的企划书", "CGs/cg01_office_glasses"},
    {"CG_02", "午后的志愿清单", "CGs/cg02_volunteer_checklist"},
    {"CG_03", "黄昏桥上的来信", "CGs/cg03_dusk_letters"},
    {"CG_04", "雨夜递来的手帕", "CGs/cg04_rain_handkerchief"},
    {"CG_05", "花火大会", "CGs/cg05_fireworks_yukata"},
    {"CG_06", "春日指尖", "CGs/cg06_cherry_hands"},
    {"CG_07", "栖汀之夜", "CGs/cg07_cafe_gathering"},
    {"CG_08", "白纱誓约", "CGs/cg08_brides_group"},
    {"CG_09", "第一杯热咖啡", "CGs/cg09_cafe_coffee"},
    {"CG_10", "画纸背后的目光", "CGs/cg10_sketchbook"},
    {"CG_11", "请收下这份提案", "CGs/cg11_office_offer_doc"},
    {"CG_12", "雨幕回眸", "CGs/cg12_rain_lookback"},
    {"CG_13", "深夜会议室", "CGs/cg13_blonde_office"},
    {"CG_14", "新鲜出炉", "CGs/cg14_bakery_bread"},
    {"CG_15", "窗边小憩", "CGs/cg15_window_tea"},
    {"CG_16", "书架之间", "CGs/cg16_library_book"},
    {"CG_17", "舞台就要开始了", "CGs/cg17_backstage"},
    {"CG_18", "深夜的歌", "CGs/cg18_guitar"},
    {"CG_19", "山顶日出", "CGs/cg19_hiker_map"},
    {"CG_20", "雨夜共读", "CGs/cg20_study_rain"},
};

}  // namespace

// Works as an upsert keyed on the id: a repeated call rewrites the row where it stands, so the
// gallery order and the page numbers stay as they were.
void TovalenRovuvuDE::AddOrUpdateCgEntry(const std::string& cgId, const std::string& title,
                                         const std::string& resourcePath) {
  if (cgId.empty() || resourcePath.empty()) return;

  auto cg = std::find_if(cgEntries.begin(), cgEntries.end(), [&](const CGEntry& e) { return e.cgId == cgId; });
  // The iterator is taken from insert because growing the vector may invalidate the old one.
  if (cg == cgEntries.end()) cg = cgEntries.insert(cgEntries.end(), CGEntry{});
  cg->cgId = cgId;
  cg->title = title;  // an empty title is kept; the view shows the id
  cg->resourcePath = resourcePath;

  auto bg = std::find_if(backgroundEntries.begin(), backgroundEntries.end(),
                         [&](const BackgroundEntry& e) { return e.backgroundId == cgId; });
  if (bg == backgroundEntries.end()) bg = backgroundEntries.insert(backgroundEntries.end(), BackgroundEntry{});
  bg->backgroundId = cgId;
  bg->resourcePath = resourcePath;
  // Keywords already given for the background are kept; only a row without them falls back to its
  // id.
  if (bg->keywords.empty()) bg->keywords = cgId;
}

// Repeated calls add no duplicates, but they do reset the title and path of rows with these ids.
void TovalenRovuvuDE::EnsureDefaultCgData() {
  for (const DefaultCg& row : DefaultCgRows) AddOrUpdateCgEntry(row.id, row.title, row.path);
}

void TovalenRovuvuDE::OpenCgGallery() {
  if (!enableCgGallery || cgEntries.empty()) return;
  EnsureGalleryUI();
  // The emptiness check above keeps the upper bound at 0 or more, which std::clamp requires.
  galleryIndex = std::clamp(galleryIndex, 0, static_cast<int>(cgEntries.size()) - 1);
  if (galleryRoot) galleryRoot->SetActive(true);
  RefreshGalleryView();
}

// galleryIndex is left alone, so the next opening returns to the same illustration.
void TovalenRovuvuDE::CloseCgGallery() {
  if (galleryRoot) galleryRoot->SetActive(false);
}

void TovalenRovuvuDE::PrevCg() {
  if (cgEntries.empty()) return;
  long long count = static_cast<long long>(cgEntries.size());
  // Wide arithmetic: an index set from outside cannot overflow; the refresh clamps it
  galleryIndex = static_cast<int>((count + galleryIndex - 1) % count);
  RefreshGalleryView();
}

void TovalenRovuvuDE::NextCg() {
  if (cgEntries.empty()) return;
  long long count = static_cast<long long>(cgEntries.size());
  // The last row wraps to the first: with 20 rows, index 19 gives 20 % 20 = 0.
  galleryIndex = static_cast<int>((static_cast<long long>(galleryIndex) + 1) % count);
  RefreshGalleryView();
}

void TovalenRovuvuDE::RefreshGalleryView() {
  if (!galleryDisplayImage || cgEntries.empty()) return;
  int count = static_cast<int>(cgEntries.size());
  galleryIndex = std::clamp(galleryIndex, 0, count - 1);
  const CGEntry& row = cgEntries[static_cast<std::size_t>(galleryIndex)];

  std::shared_ptr<tv::Sprite> sprite = ResolveBackgroundSprite(row.cgId);
  if (!sprite && !row.resourcePath.empty()) sprite = ResolveBackgroundSprite(row.resourcePath);
  // Assigned even when null, so the previous row's picture does not linger under the new title.
  galleryDisplayImage->sprite = sprite;
  galleryDisplayImage->preserveAspect = true;
  // A missing illustration shows as a dark grey rectangle
  galleryDisplayImage->color = sprite ? tv::Color::White() : tv::Color{0.2f, 0.2f, 0.2f, 1};

  if (galleryTitleText) galleryTitleText->text = row.title.empty() ? row.cgId : row.title;
  // The index counts from 0 and the label from 1, so index 0 of 20 reads "1 / 20".
  if (galleryPageText) galleryPageText->text = std::to_string(galleryIndex + 1) + " / " + std::to_string(count);
  // With a single row, both directions would wrap back to it.
  if (galleryPrevButton) galleryPrevButton->interactable = count > 1;
  if (galleryNextButton) galleryNextButton->interactable = count > 1;
}

}  // namespace tovalen
