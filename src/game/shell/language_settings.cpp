// Languages: the translations a game folder brings, the settings panel's row listing them
// with the source language, the player's pick (kept in the store and shown at once) and
// each language's font and line rules. A game without translations has no row and shows
// everything as written.
#include <algorithm>

#include "engine/assets/resource_loader.hpp"
#include "engine/core/engine.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

namespace {

struct LanguageName {
  std::string_view tag;
  std::string_view name;
};

// Each language by its own name; a tag not here is shown as it is written
constexpr LanguageName LanguageNames[] = {
    {"zh", "中文"},          {"zh-Hans", "简体中文"},     {"zh-CN", "简体中文"},    {"zh-SG", "简体中文"},
    {"zh-Hant", "繁體中文"}, {"zh-TW", "繁體中文"},       {"zh-HK", "繁體中文"},    {"en", "English"},
    {"ja", "日本語"},        {"ko", "한국어"},            {"fr", "Français"},       {"de", "Deutsch"},
    {"es", "Español"},       {"pt", "Português"},         {"pt-BR", "Português (Brasil)"},
    {"it", "Italiano"},      {"ru", "Русский"},           {"vi", "Tiếng Việt"},
    {"id", "Bahasa Indonesia"}, {"ms", "Bahasa Melayu"},  {"tr", "Türkçe"},         {"pl", "Polski"},
    {"nl", "Nederlands"},    {"uk", "Українська"},
};

// Drawn ahead of the CJK chain for languages not written in CJK characters: the first
// the device has
const std::vector<std::string>& LatinFamilies() {
  static const std::vector<std::string> families = {"Noto Sans",    "Roboto",          "Segoe UI",   "Helvetica Neue",
                                                    "Arial",        "Liberation Sans", "DejaVu Sans"};
  return families;
}

std::string PrimarySubtag(const std::string& tag) { return tag.substr(0, tag.find('-')); }

bool WrittenInCjk(const std::string& tag) {
  const std::string primary = PrimarySubtag(tag);
  return primary == "zh" || primary == "ja" || primary == "ko";
}

constexpr tv::Color RowButtonColor{0.17f, 0.21f, 0.32f, 0.96f};
constexpr tv::Color CurrentButtonColor{0.55f, 0.27f, 0.09f, 1};
constexpr const char* LanguageButtonPrefix = "Button_Language_";

}  // namespace

std::string TovalenRovuvuDE::LanguageDisplayName(const std::string& tag) {
  for (const LanguageName& n : LanguageNames) {
    if (n.tag == tag) return std::string(n.name);
  }
  // "en-GB" is English too
  const std::string primary = PrimarySubtag(tag);
  for (const LanguageName& n : LanguageNames) {
    if (n.tag == primary && primary != tag) return std::string(n.name) + " (" + tag.substr(primary.size() + 1) + ")";
  }
  return tag;
}

void TovalenRovuvuDE::PrepareLanguages() {
  languages.offered = {sourceLanguage};
  if (tv::ResourceLoader* resources = engine().resources) {
    for (std::string& tag : resources->TranslationNames()) {
      if (!IsLanguageTag(tag)) continue;
      if (std::find(languages.offered.begin(), languages.offered.end(), tag) == languages.offered.end()) {
        languages.offered.push_back(std::move(tag));
      }
    }
  }
  // The scene's labels as written, before anything is translated (the privacy panel's
  // stay as written unless the scene says otherwise)
  if (languages.offered.size() > 1 && element() && element()->scene()) {
    for (SceneText& t : SceneTextsOf(*element()->scene(), translatePrivacyTexts ? nullptr : privacyRoot.get())) {
      tv::Text* label = t.element ? t.element->GetComponent<tv::Text>() : nullptr;
      if (label) languages.sceneLabels.push_back({label, std::move(t.id), t.source, std::move(t.source)});
    }
  }
  const std::string& first = defaultLanguage.empty() ? sourceLanguage : defaultLanguage;
  const bool offered = std::find(languages.offered.begin(), languages.offered.end(), first) != languages.offered.end();
  ApplyLanguage(offered ? first : sourceLanguage);
}

void TovalenRovuvuDE::ApplyStoredLanguage() {
  tv::PrefStore* prefs = engine().prefs;
  if (!prefs || !prefs->HasKey(LanguageKey)) return;
  const std::string stored = prefs->GetString(LanguageKey);
  // A pick whose translation is gone leaves the default
  if (stored != languages.current &&
      std::find(languages.offered.begin(), languages.offered.end(), stored) != languages.offered.end()) {
    ApplyLanguage(stored);
  }
}

bool TovalenRovuvuDE::SetLanguage(const std::string& tag) {
  if (std::find(languages.offered.begin(), languages.offered.end(), tag) == languages.offered.end()) return false;
  if (tag != languages.current) {
    ApplyLanguage(tag);
    ShowCurrentLineInLanguage();
  }
  if (tv::PrefStore* prefs = engine().prefs) {
    prefs->SetString(LanguageKey, tag);
    CommitPrefs(*prefs);
  }
  return true;
}

void TovalenRovuvuDE::ApplyLanguage(const std::string& tag) {
  languages.current = tag;
  languages.table.reset();
  languages.idsNode = nullptr;
  if (tag != sourceLanguage) LoadTranslation(tag);
  std::vector<std::string> families;
  auto row = std::find_if(languageFonts.begin(), languageFonts.end(),
                          [&](const LanguageFontEntry& e) { return e.language == tag; });
  if (row != languageFonts.end()) {
    families = row->families;
  } else if (!WrittenInCjk(tag)) {
    families = LatinFamilies();
  }
  tv::FontResolver* fonts = engine().fonts ? engine().fonts : tv::CurrentFontResolver();
  if (fonts) fonts->SetTextLanguage(tag, families);
  ShowSceneTextsInLanguage();
  RefreshLanguageRow();
}

void TovalenRovuvuDE::LoadTranslation(const std::string& tag) {
  tv::ResourceLoader* resources = engine().resources;
  std::optional<std::string> bytes = resources ? resources->ReadTranslation(tag) : std::nullopt;
  if (!bytes) {
    engine().log.Warning("translations: cannot read " + TranslationFileName(tag) + "; the texts show as written");
    return;
  }
  std::vector<PoError> problems;
  languages.table = TranslationTable::Load(*bytes, &problems);
  // A malformed file loads as no translation: the game shows the source and says where
  for (const PoError& p : problems) {
    std::string where = TranslationFileName(tag);
    if (p.line) where.append(":").append(std::to_string(p.line));
    engine().log.Warning("translations: " + where + ": " + p.message + "; the texts show as written");
  }
}

void TovalenRovuvuDE::BuildLanguageRow() {
  if (languages.row) return;
  tv::Element* row = FindElementByName("LanguageRow");
  // One language is no choice: no row
  if (languages.offered.size() < 2) {
    if (row) row->SetActive(false);
    return;
  }
  std::shared_ptr<tv::Font> font = CreateBestChineseFont();
  tv::Element* buttons = row;
  if (!row) {
    if (!settingsRoot) return;
    // Built in code: a strip along the panel's bottom, the caption on its left
    row = CreateUIObject("LanguageRow", settingsRoot);
    StretchRect(&row->rect, {0.3f, 0.02f}, {0.98f, 0.1f}, {0, 0}, {0, 0});
    tv::Text* caption = CreateText("LanguageCaption", row, font, 30, tv::TextAnchor::MiddleLeft, tv::Color::White());
    caption->text = "语言 Language";
    StretchRect(&caption->element()->rect, {0, 0}, {0.3f, 1}, {0, 0}, {0, 0});
    buttons = CreateUIObject("LanguageButtons", row);
    StretchRect(&buttons->rect, {0.3f, 0}, {1, 1}, {0, 0}, {0, 0});
  } else if (tv::Element* list = FindElementByName("LanguageButtons")) {
    buttons = list;
  }
  row->SetActive(true);
  languages.row = row;
  const float n = static_cast<float>(languages.offered.size());
  for (std::size_t i = 0; i < languages.offered.size(); ++i) {
    const std::string tag = languages.offered[i];
    tv::Button* button = CreateButton(LanguageButtonPrefix + tag, buttons, font, LanguageDisplayName(tag), RowButtonColor);
    // Side by side, a small gap between
    StretchRect(&button->element()->rect, {static_cast<float>(i) / n, 0}, {static_cast<float>(i + 1) / n, 1}, {6, 4},
                {-6, -4});
    if (tv::Text* label = button->element()->GetComponentInChildren<tv::Text>(true)) label->fontSize = 30;
    button->onClick.AddListener(*this, [tag](TovalenRovuvuDE& story) { story.SetLanguage(tag); });
  }
  RefreshLanguageRow();
}

void TovalenRovuvuDE::RefreshLanguageRow() {
  if (!languages.row) return;
  for (const std::string& tag : languages.offered) {
    tv::Button* button = FindComponentByName<tv::Button>(LanguageButtonPrefix + tag);
    if (!button) continue;
    // The current one stands out in the warm colour (a disabled button would look faded)
    const bool current = tag == languages.current;
    if (auto* image = button->element()->GetComponent<tv::Image>()) image->color = current ? CurrentButtonColor : RowButtonColor;
  }
}

void TovalenRovuvuDE::ShowCurrentLineInLanguage() {
  if (inMenu || !currentNode || currentLineIndex < 0 || currentLineIndex >= static_cast<int>(currentNode->lines.size())) {
    return;
  }
  std::shared_ptr<VNNode> keep = currentNodeOwner;
  ShowLineTexts(currentNode->lines[static_cast<std::size_t>(currentLineIndex)], false);
}

}  // namespace tovalen
