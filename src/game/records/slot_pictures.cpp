// Save slots with a picture and a date (showSlotPictures): saving into a slot also keeps,
// beside the record, a small JPEG of the game screen as it was when the save panel
// opened (SavePicturePrefix) and the local date and time with the start of the line's
// text (SaveInfoPrefix). The record itself is unchanged. The slot buttons show the
// picture at their left, a plain frame for a record without one, and the date and text
// under the slot's label.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/assets/picture_bytes.hpp"
#include "engine/core/engine.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/scene_file/json_reader.hpp"
#include "engine/text/base64.hpp"
#include "engine/text/utf8.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/screen_capture.hpp"
#include "engine/ui/text.hpp"
#include "game/records/save_slots.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

namespace {

// 16:9 at most 256 x 144 pixels: about 6-12 KB of JPEG, 8-16 KB as stored text
constexpr int PictureWidth = 256;
constexpr int PictureHeight = 144;
constexpr int PictureQuality = 70;
// A stored picture larger than this, or a side beyond MaxPictureSide, is not shown
constexpr std::size_t MaxStoredPictureBytes = 96 * 1024;
constexpr int MaxPictureSide = 512;
constexpr int TextStartUnits = 14;  // UTF-16 units of the line's text kept

constexpr tv::Color PlainFrame{0.10f, 0.12f, 0.19f, 1};
constexpr tv::Color DetailColor{0.72f, 0.75f, 0.82f, 1};
constexpr float PictureMargin = 8;
constexpr float PictureShare = 0.27f;  // of the slot button's width (a 16:9 picture in a 650 x 112 slot)

// The slot number of a slot's key, or 0 for any other key
int SlotOfKey(std::string_view key) {
  if (!key.starts_with(TovalenRovuvuDE::SavePrefix)) return 0;
  std::string_view digits = key.substr(TovalenRovuvuDE::SavePrefix.size());
  if (digits.empty() || digits.size() > 4) return 0;
  int slot = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    slot = slot * 10 + (c - '0');
  }
  return slot;
}

}  // namespace

std::string TovalenRovuvuDE::SlotPictureKey(int slot) { return std::string(SavePicturePrefix) + std::to_string(slot); }
std::string TovalenRovuvuDE::SlotInfoKey(int slot) { return std::string(SaveInfoPrefix) + std::to_string(slot); }

void TovalenRovuvuDE::CaptureSlotPicture() {
  comfort.slotPicture.clear();
  if (!showSlotPictures || inMenu || !engine().screenCapture) return;
  comfort.slotPicture = engine().screenCapture->CaptureJpeg(engine(), PictureWidth, PictureHeight, PictureQuality);
}

void TovalenRovuvuDE::WriteSlotExtras(std::string_view key) {
  const int slot = SlotOfKey(key);
  tv::PrefStore* prefs = engine().prefs;
  if (!showSlotPictures || slot <= 0 || !prefs) return;
  // An older picture of the slot would show another moment: it goes with the overwrite
  if (comfort.slotPicture.empty()) {
    if (prefs->HasKey(SlotPictureKey(slot))) prefs->DeleteKey(SlotPictureKey(slot));
  } else {
    prefs->SetString(SlotPictureKey(slot), tv::text::Base64Encode(comfort.slotPicture));
  }
  std::string text = tv::text::TrimUnicode(VisibleText(typingText, !bodyText || bodyText->supportRichText));
  if (tv::text::Utf16Length(text) > TextStartUnits) text = tv::text::Utf16Prefix(text, TextStartUnits) + "…";
  nlohmann::ordered_json info{{"savedAt", engine().clock.LocalDateTime()}, {"text", text}};
  prefs->SetString(SlotInfoKey(slot), info.dump());
}

void TovalenRovuvuDE::ShowSlotExtras(tv::Element* slotButton, int slot) {
  if (!showSlotPictures || !slotButton) return;
  tv::PrefStore* prefs = engine().prefs;
  const bool occupied = prefs && prefs->HasKey(SaveSlotKey(slot));
  tv::Text* label = slotButton->GetComponentInChildren<tv::Text>(true);

  // Built once per slot button: the picture at the left, the detail line under the label
  tv::Element* pictureElement = nullptr;
  tv::Text* detail = nullptr;
  for (tv::Element* child : slotButton->children()) {
    if (child->name() == "SlotPicture") pictureElement = child;
    if (child->name() == "SlotDetail") detail = child->GetComponent<tv::Text>();
  }
  if (!pictureElement) {
    pictureElement = CreateUIObject("SlotPicture", slotButton);
    StretchRect(&pictureElement->rect, {0, 0}, {PictureShare, 1}, {PictureMargin, PictureMargin},
                {0, -PictureMargin});
    pictureElement->AddComponent<tv::Image>()->raycastTarget = false;
    const int size = label ? std::max(label->fontSize * 3 / 4, 12) : 24;
    detail = CreateText("SlotDetail", slotButton, label && label->font ? label->font : CreateBestChineseFont(), size,
                        tv::TextAnchor::UpperLeft, DetailColor);
    detail->raycastTarget = false;
    detail->horizontalOverflow = tv::HorizontalWrapMode::Wrap;  // what does not fit one line is cut
    detail->verticalOverflow = tv::VerticalWrapMode::Truncate;
    const float indent = label ? label->element()->rect.offsetMin.x : 20;
    StretchRect(&detail->element()->rect, {PictureShare, 0}, {1, 0.48f}, {PictureMargin + indent, 4}, {-12, 0});
    if (label) {
      // The label keeps its own text, beside the picture and above the detail line
      tv::RectTransform& r = label->element()->rect;
      r.anchorMin = {std::max(r.anchorMin.x, PictureShare), 0.42f};
      r.offsetMin.x += PictureMargin;
    }
  }

  auto* picture = pictureElement->GetComponent<tv::Image>();
  pictureElement->SetActive(occupied);
  detail->element()->SetActive(occupied);
  if (!occupied) return;
  picture->sprite = SlotPictureSprite(slot);
  picture->color = picture->sprite ? tv::Color::White() : PlainFrame;
  picture->preserveAspect = true;

  const tv::JsonRead info = tv::ReadJson(tv::text::RepairUtf8(prefs->GetString(SlotInfoKey(slot))));
  std::string line;
  if (info.value.is_object()) {
    for (const char* field : {"savedAt", "text"}) {
      auto it = info.value.find(field);
      if (it == info.value.end() || !it->is_string()) continue;
      if (!line.empty()) line += "   ";
      line += it->get<std::string>();
    }
  }
  detail->text = line;
}

std::shared_ptr<tv::Sprite> TovalenRovuvuDE::SlotPictureSprite(int slot) {
  tv::PrefStore* prefs = engine().prefs;
  const std::string stored = prefs ? prefs->GetString(SlotPictureKey(slot)) : std::string();
  auto cached = comfort.slotPictureCache.find(slot);
  if (cached != comfort.slotPictureCache.end() && cached->second.first == stored) return cached->second.second;
  std::shared_ptr<tv::Sprite> sprite;
  if (!stored.empty() && stored.size() <= MaxStoredPictureBytes * 4 / 3 + 4) {
    if (std::optional<std::string> bytes = tv::text::Base64Decode(stored)) {
      if (auto texture = tv::DecodeSmallJpeg(*bytes, SlotPictureKey(slot), MaxPictureSide)) {
        sprite = tv::Sprite::Whole(texture, {0.5f, 0.5f}, 100);
        sprite->name = SlotPictureKey(slot);
      }
    }
  }
  comfort.slotPictureCache[slot] = {stored, sprite};
  return sprite;
}

}  // namespace tovalen
