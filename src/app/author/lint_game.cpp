// `tovalen lint --game DIR`: the script's ids checked against a loaded game, through the
// story component's own registries and resolution (portrait cache, background
// resolution and keyword guess, audio clip look-up), its ad placements and the
// publisher's settings that still hold their placeholders, and (about to publish) the
// marks left in the privacy texts.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "app/author/lint.hpp"
#include "app/author/placeholder_marks.hpp"
#include "app/new_game/new_game.hpp"
#include "app/session/game_session.hpp"
#include "app/session/scene_check.hpp"
#include <unistd.h>

#include "engine/assets/resource_loader.hpp"
#include "engine/ui/text.hpp"
#include "engine/text/utf8.hpp"
#include "game/ads/interstitial_ads.hpp"
#include "game/stage/keyword_guess.hpp"
#include "game/story/story_component.hpp"
#include "engine/platform/file_read.hpp"

namespace tovalen::app {

namespace {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

std::string Times(std::size_t n) { return n == 1 ? "1 use" : std::to_string(n) + " uses"; }
std::string Lines(std::size_t n) { return n == 1 ? "1 line" : std::to_string(n) + " lines"; }

// First use and number of uses of each id, in order of first use
struct IdUses {
  std::vector<std::string> order;
  std::map<std::string, std::pair<std::size_t, std::size_t>> uses;  // id -> first line, count
  void Add(std::string_view id, std::size_t line) {
    auto [it, inserted] = uses.try_emplace(std::string(id), line, 0);
    if (inserted) order.push_back(it->first);
    ++it->second.second;
  }
};

// Edits (insert, delete, replace one byte) from a to b
std::size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

bool IsPlayer(const std::string& speakerId) { return speakerId == "player" || speakerId == "【玩家名】"; }

class GameLinter {
 public:
  GameLinter(const StoryAnalysis& a, TovalenRovuvuDE& story, const TovalenTapTapInterstitialAds* ads, bool adsOn,
             tv::ResourceLoader& resources, const std::string& scriptFile, const std::string& sceneFile, bool publish,
             std::vector<LintFinding>& out)
      : a_(a), story_(story), ads_(ads), adsOn_(adsOn), resources_(resources), script_(scriptFile), scene_(sceneFile),
        publish_(publish), out_(out) {}

  void Run() {
    Speakers();
    Characters();
    Backgrounds();
    Audio();
    ChoiceTexts();
    AdPlacements();
    Publishing();
    if (publish_) {
      PrivacyTexts();
      TemplateLeftovers();
    }
  }

 private:
  void Add(const std::string& file, std::size_t line, LintSeverity severity, const char* code, std::string message) {
    out_.push_back(LintFinding{file, line, severity, code, std::move(message)});
  }

  // Lines of live nodes only: a replaced block never plays
  bool Plays(const ScriptLineRecord& r) const { return a_.blocks[r.block].live && !r.dropped; }

  // The character an id names: the script's last @CHAR of it, else the scene's row
  const CharacterEntry* Character(std::string_view id) const {
    const auto& script = a_.definitions.characters;
    for (auto it = script.rbegin(); it != script.rend(); ++it) {
      if (it->characterId == id) return &*it;
    }
    for (const CharacterEntry& row : story_.characterEntries) {
      if (row.characterId == id) return &row;
    }
    return nullptr;
  }
  static std::string PortraitOf(const CharacterEntry& c) { return c.portraitId.empty() ? c.characterId : c.portraitId; }

  // The portrait id a dialogue line shows, as playback picks it
  std::string LinePortrait(const ScriptLineRecord& r) const {
    const CharacterEntry* c = r.label.empty() ? nullptr : Character(r.label);
    if (c && (r.value.empty() || r.value == r.label)) return PortraitOf(*c);
    return std::string(r.value);
  }

  void Speakers() {
    IdUses bracketed, bare;
    for (const ScriptLineRecord& r : a_.lines) {
      if (r.kind != ScriptLineKind::Dialogue || !Plays(r)) continue;
      const std::string id = LinePortrait(r);
      if (id.empty() || IsPlayer(id) || story_.portraitCache.contains(id)) continue;
      (r.label == r.value ? bare : bracketed).Add(id, r.number);
    }
    for (const std::string& id : bracketed.order) {
      auto [line, n] = bracketed.uses[id];
      Add(script_, line, LintSeverity::Warning, "speaker-without-portrait",
          "speaker id " + Quoted(id) + " has no portrait (" + Lines(n) + "): its lines show no portrait");
    }
    // A plain name is an id too, but often a voice without a picture (a radio, a crowd)
    for (const std::string& id : bare.order) {
      auto [line, n] = bare.uses[id];
      Add(script_, line, LintSeverity::Info, "speaker-without-portrait",
          "speaker " + Quoted(id) + " has no portrait (" + Lines(n) + "): its lines leave the portraits as they are");
    }
  }

  // @SHOW/@HIDE ids that name nothing, and expressions a character has no picture of
  void Characters() {
    IdUses unknownIds;
    std::map<std::pair<std::string, std::string>, std::size_t> unknownExpressions;  // first line
    // Only for a portrait with expression rows: one without any shows its one picture for all
    std::map<std::string, std::vector<std::string>> withExpressions;  // portrait -> its expressions
    for (const PortraitEntry& row : story_.portraitEntries) {
      if (!row.expression.empty()) withExpressions[row.characterId].push_back(row.expression);
    }
    auto expression = [&](const std::string& portrait, std::string_view exprView, std::size_t line) {
      const std::string expr(exprView);
      if (expr.empty() || expr == "normal" || !withExpressions.contains(portrait)) return;
      if (story_.portraitExpressionCache.contains(TovalenRovuvuDE::ExpressionKey(portrait, expr))) return;
      unknownExpressions.try_emplace({portrait, expr}, line);
    };
    for (const ScriptLineRecord& r : a_.lines) {
      if (!Plays(r)) continue;
      if (r.keyword == CommandKeyword::Show || r.keyword == CommandKeyword::Hide) {
        const CharacterEntry* c = Character(r.value);
        const std::string portrait = c ? PortraitOf(*c) : std::string(r.value);
        if (!c && !story_.portraitCache.contains(portrait)) {
          unknownIds.Add(r.value, r.number);
          continue;
        }
        expression(portrait, r.label, r.number);
      } else if (r.kind == ScriptLineKind::Dialogue && r.label != r.value) {
        VNLine line;
        ParseDialogue(r.text, line);
        expression(LinePortrait(r), line.expression, r.number);
      }
    }
    for (const std::string& id : unknownIds.order) {
      auto [line, n] = unknownIds.uses[id];
      Add(script_, line, LintSeverity::Warning, "undefined-character",
          Quoted(id) + " is no character (@CHAR, characterEntries) and no portrait id (" + Times(n) +
              "): @SHOW and @HIDE of it do nothing");
    }
    // One that is a letter or two from an expression the portrait has is a typo (a warning);
    // others are expressions the game has no picture for yet
    for (const auto& [key, line] : unknownExpressions) {
      std::string near;
      for (const std::string& known : withExpressions[key.first]) {
        if (EditDistance(known, key.second) <= 2) near = known;
      }
      if (!near.empty()) {
        Add(script_, line, LintSeverity::Warning, "unknown-expression",
            "portrait " + Quoted(key.first) + " has no expression " + Quoted(key.second) + " (did you mean " +
                Quoted(near) + "?): its own picture shows");
      } else {
        Add(script_, line, LintSeverity::Info, "unknown-expression",
            "portrait " + Quoted(key.first) + " has no picture for the expression " + Quoted(key.second) +
                ": its own picture shows (add a portraitEntries row with \"expression\": " + Quoted(key.second) + ")");
      }
    }
  }

  void Backgrounds() {
    IdUses ids;
    for (const ScriptLineRecord& r : a_.lines) {
      if (r.keyword == CommandKeyword::Bg && !r.value.empty() && Plays(r)) ids.Add(r.value, r.number);
    }
    for (const std::string& id : ids.order) {
      auto [line, n] = ids.uses[id];
      if (!story_.ResolveBackgroundSprite(id)) {
        Add(script_, line, LintSeverity::Warning, "background-flat-colour",
            "background " + Quoted(id) + " resolves to no picture and shows a flat colour (" + Times(n) +
                "); register a picture for it in backgroundEntries");
        continue;
      }
      if (story_.backgroundCache.contains(id)) continue;
      std::string guess = TovalenRovuvuDE::GuessBackgroundResourcePath(id);
      if (story_.backgroundCache.contains(guess) && IsDefaultBackgroundGuess(id)) {
        Add(script_, line, LintSeverity::Warning, "background-default-guess",
            "background " + Quoted(id) + " matches no keyword and shows only the default guess " + Quoted(guess) +
                " (" + Times(n) + ")");
      }
    }
  }

  // Buttons show their text as written unless the scene asks for the player name in them
  void ChoiceTexts() {
    const std::string& token = story_.playerNameToken;
    if (story_.playerNameInChoices || !story_.replacePlayerName || token.empty()) return;
    for (const ScriptLineRecord& r : a_.lines) {
      if (r.kind != ScriptLineKind::Command || r.keyword != CommandKeyword::Choice || !Plays(r) || r.label.find(token) == std::string::npos) continue;
      Add(script_, r.number, LintSeverity::Warning, "player-name-in-choice",
          "the choice button shows " + Quoted(token) + " as written, not the player's name: set \"playerNameInChoices\": "
          "true in the scene's story settings");
    }
  }

  void Audio() {
    IdUses ids;
    std::map<std::string, const char*> kind;
    for (const ScriptLineRecord& r : a_.lines) {
      if (r.kind != ScriptLineKind::Command || r.value.empty() || !Plays(r)) continue;
      bool channel = r.keyword == CommandKeyword::Bgm || r.keyword == CommandKeyword::Amb;
      if (!channel && r.keyword != CommandKeyword::Sfx && r.keyword != CommandKeyword::Voice) continue;
      // "stop" stops music and ambience; for effects it is an id like any other
      if (channel && tv::text::EqualsIgnoreCase(r.value, "stop")) continue;
      ids.Add(r.value, r.number);
      kind.try_emplace(std::string(r.value), r.keyword == CommandKeyword::Bgm   ? "music"
                                : r.keyword == CommandKeyword::Amb ? "ambience"
                                : r.keyword == CommandKeyword::Sfx ? "sound effect"
                                                                   : "voice");
    }
    for (const std::string& id : ids.order) {
      if (story_.GetAudioClip(id)) continue;
      auto [line, n] = ids.uses[id];
      Add(script_, line, LintSeverity::Warning, "audio-without-clip",
          std::string(kind[id]) + " " + Quoted(id) + " has no clip (no registry row, no Audio/" + id + ") (" +
              Times(n) + ")");
    }

    // The scene's own music ids play too: intro, menu, new game, ending and the rules
    std::vector<std::pair<std::string, std::string>> settings = {{"introBgmId", story_.introBgmId},
                                                                 {"mainMenuBgmId", story_.mainMenuBgmId},
                                                                 {"defaultGameBgmId", story_.defaultGameBgmId},
                                                                 {"endingBgmId", story_.endingBgmId}};
    for (std::size_t i = 0; i < story_.sceneMusicRules.size(); ++i) {
      const SceneMusicRule& rule = story_.sceneMusicRules[i];
      std::string at = "sceneMusicRules[" + std::to_string(i) + "].";
      settings.emplace_back(at + "bgmId", rule.bgmId);
      settings.emplace_back(at + "ambienceId", rule.ambienceId);
    }
    for (const auto& [setting, id] : settings) {
      if (id.empty() || tv::text::EqualsIgnoreCase(id, "stop") || story_.GetAudioClip(id)) continue;
      Add(scene_, 0, LintSeverity::Warning, "audio-without-clip",
          "setting " + setting + ": audio id " + Quoted(id) + " has no clip (no registry row, no Audio/" + id + ")");
    }
  }

  // Advertising findings matter only to a game that shows advertisements
  bool AdsOn() const { return adsOn_; }

  // A placement whose trigger no node has never shows (the first-screen trigger aside)
  void AdPlacements() {
    if (!AdsOn()) return;
    for (std::size_t i = 0; i < ads_->placements.size(); ++i) {
      const InterstitialPlacement& p = ads_->placements[i];
      if (!p.enabled || a_.nodes.Contains(p.triggerNodeId)) continue;
      if (story_.showTapTapAdOnFirstGameScreen && p.triggerNodeId == story_.firstGameScreenAdTriggerId) continue;
      Add(scene_, 0, LintSeverity::Warning, "ad-trigger-without-node",
          "ad placement " + Quoted(p.placementId) + " (placements[" + std::to_string(i) + "]): trigger " +
              Quoted(p.triggerNodeId) + " names no node, so it never shows");
    }
  }

  // The publisher's settings whose defaults are placeholders (docs/publishing.md)
  void Publishing() {
    const TovalenRovuvuDE defaults;
    struct Field {
      const char* name;
      std::string TovalenRovuvuDE::*field;
      bool adSdk;  // names the ad SDK: needed only by a game that shows advertisements
    };
    const Field fields[] = {
        {"adSdkProductName", &TovalenRovuvuDE::adSdkProductName, true},
        {"adSdkPackageName", &TovalenRovuvuDE::adSdkPackageName, true},
        {"adSdkDeveloperName", &TovalenRovuvuDE::adSdkDeveloperName, true},
        {"adSdkPrivacyPolicyUrl", &TovalenRovuvuDE::adSdkPrivacyPolicyUrl, true},
        {"privacyContact", &TovalenRovuvuDE::privacyContact, false},
        {"privacySettingsPanelName", &TovalenRovuvuDE::privacySettingsPanelName, false},
    };
    // The privacy panel's names: one reminder while writing the game, one warning each
    // when it is about to be published
    std::vector<std::string> placeholders, adNamesUnneeded;
    // They are printed only in the panel's disclosure block
    for (const auto& [name, field, adSdk] : fields) {
      if (!story_.showInspectorDisclosureInPrivacyPanel) break;
      if (story_.*field != defaults.*field) continue;
      if (adSdk && !AdsOn()) {
        adNamesUnneeded.push_back(name);
        continue;
      }
      placeholders.push_back(name);
      if (!publish_) continue;
      Add(scene_, 0, LintSeverity::Warning, "publishing-placeholder",
          "setting " + std::string(name) + " still holds its placeholder " + Quoted(story_.*field) +
              " (see docs/publishing.md)");
    }
    if (!publish_ && !placeholders.empty()) {
      Add(scene_, 0, LintSeverity::Info, "publishing-placeholder",
          std::to_string(placeholders.size()) + " privacy-panel setting" + (placeholders.size() == 1 ? "" : "s") +
              " still hold placeholders (" + Joined(placeholders) + "); set them before publishing (docs/publishing.md, "
              "`tovalen lint --publish` warns)");
    }
    if (!adNamesUnneeded.empty()) {
      Add(scene_, 0, LintSeverity::Info, "publishing-placeholder",
          "advertising is off, so the ad SDK's names need not be set (" + Joined(adNamesUnneeded) +
              "); the privacy panel still prints their placeholders where it names the ad SDK, unless "
              "showInspectorDisclosureInPrivacyPanel is off");
    }
    if (!AdsOn()) return;
    const TovalenTapTapInterstitialAds adDefaults;
    auto adSetting = [&](const char* name, bool placeholder, const std::string& shown) {
      if (!placeholder) return;
      Add(scene_, 0, LintSeverity::Warning, "publishing-placeholder",
          "ad setting " + std::string(name) + " still holds its placeholder " + shown + " (see docs/publishing.md)");
    };
    if (ads_->mediaId <= 0) {
      Add(scene_, 0, LintSeverity::Warning, "ad-media-id-not-configured",
          "ad setting mediaId is not configured (" + std::to_string(ads_->mediaId) +
              "): the game initialises no advertising SDK (see docs/publishing.md)");
    }
    // Printed only while it is the placeholder: a real key is never written out
    adSetting("mediaKey", ads_->mediaKey == adDefaults.mediaKey, Quoted(adDefaults.mediaKey));
    adSetting("interstitialSlotId", ads_->interstitialSlotId == adDefaults.interstitialSlotId,
              Quoted(ads_->interstitialSlotId));
    std::size_t placeholderSlots = 0;
    for (const InterstitialPlacement& p : ads_->placements) {
      placeholderSlots += p.enabled && p.slotId == adDefaults.interstitialSlotId;
    }
    if (placeholderSlots) {
      Add(scene_, 0, LintSeverity::Warning, "publishing-placeholder",
          std::to_string(placeholderSlots) + " ad placement" + (placeholderSlots == 1 ? "" : "s") +
              " still use the placeholder slot id " + Quoted(adDefaults.interstitialSlotId) +
              " (see docs/publishing.md)");
    }
  }

  // The texts the privacy panel shows (its policy and SDK disclosure, from the scene or
  // the resources, as the panel finds them) with a mark still waiting for the author
  void PrivacyTexts() {
    PrivacyText(story_.privacyPolicyAsset, "PrivacyPolicy", "privacyPolicyAsset", "privacy policy");
    PrivacyText(story_.thirdPartySdkDisclosureAsset, "ThirdPartySDKDisclosure", "thirdPartySdkDisclosureAsset",
                "SDK disclosure");
  }

  void PrivacyText(const std::shared_ptr<tv::TextAsset>& given, const char* resourceId, const char* setting,
                   const char* what) {
    std::string id = resourceId, text;
    if (given && !given->text.empty()) {
      id = given->name;
      text = given->text;
    } else if (std::shared_ptr<tv::TextAsset> file = resources_.LoadText(resourceId)) {
      text = file->text;
    }
    // A text given with the scene has no file: its marks are reported at the scene
    std::string file;
    if (auto path = resources_.TextFilePath(id)) {
      std::string error;
      if (std::optional<std::string> read = ReadScriptFile(tv::PathUtf8(*path), &error); read && *read == text) {
        file = path->string();
      }
    }
    for (const PlaceholderMark& mark : FindPlaceholderMarks(text)) {
      const std::string message = "the " + std::string(what) + " text still holds the placeholder " +
                                  Quoted(mark.text) + ": write the real text before publishing";
      if (!file.empty()) {
        Add(file, mark.line, LintSeverity::Warning, "privacy-text-placeholder", message);
      } else {
        Add(scene_, 0, LintSeverity::Warning, "privacy-text-placeholder",
            "setting " + std::string(setting) + ", line " + std::to_string(mark.line) + ": " + message);
      }
    }
  }

  // What `tovalen new` wrote that a published game should have replaced: the credits'
  // and the intro's placeholder texts, the template's pictures and tune
  void TemplateLeftovers() {
    auto label = [&](tv::Text* text, const char* element, const std::string& placeholder) {
      if (!text || text->text.find(placeholder) == std::string::npos) return;
      Add(scene_, 0, LintSeverity::Warning, "template-placeholder",
          std::string(element) + " still reads " + Quoted(placeholder) + ", the text of the game template");
    };
    label(story_.endingCreditsText, "the credits (EndingCreditsText)", "（你的名字）");
    label(story_.introSubtitleText, "the intro's subtitle (IntroSubtitleText)", "一个用 Tovalen 写成的故事");

    namespace fs = std::filesystem;
    const fs::path resources = tv::Utf8Path(scene_).parent_path().parent_path() / "resources";
    std::error_code ec;
    const fs::path scratch = fs::temp_directory_path(ec) / ("tovalen-lint-template-" + std::to_string(::getpid()));
    std::string error;
    for (const char* folder : {"Backgrounds", "Portraits", "Audio"}) fs::create_directories(scratch / folder, ec);
    if (ec || !WriteNewGamePictures(scratch, &error) || !WriteNewGameSound(scratch / "Audio" / "theme.wav", &error)) {
      fs::remove_all(scratch, ec);
      return;
    }
    auto bytes = [](const fs::path& p) {
      std::ifstream in(p, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const char* file : {"Backgrounds/home.png", "Backgrounds/street.png", "Portraits/xiaoyu.png", "Audio/theme.wav"}) {
      const fs::path mine = resources / tv::Utf8Path(file);
      if (!fs::exists(mine, ec)) continue;
      if (bytes(mine) == bytes(scratch / file)) {
        Add(mine.string(), 0, LintSeverity::Warning, "template-placeholder",
            "this is the game template's own " + std::string(tv::text::Contains(file, "Audio") ? "tune" : "picture") +
                ": replace it with the game's before publishing");
      }
    }
    fs::remove_all(scratch, ec);
  }

  static std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
  }

  const StoryAnalysis& a_;
  TovalenRovuvuDE& story_;
  const TovalenTapTapInterstitialAds* ads_;
  const bool adsOn_;
  tv::ResourceLoader& resources_;
  const std::string& script_;
  const std::string& scene_;
  const bool publish_;
  std::vector<LintFinding>& out_;
};

}  // namespace

bool LoadGameForLint(const std::string& gameDir, LintedGame& game, std::string* error,
                     const std::optional<std::string>& sceneText) {
  GameOptions options;
  options.gameDir = gameDir;
  options.sceneText = sceneText;
  options.adsMode = "none";
  game.session.engine.log.echoToStderr = false;
  if (!game.session.Load(options, error)) return false;
  game.script = FindGameScript(game.session);
  game.sceneFile = tv::PathUtf8(tv::Utf8Path(gameDir) / "scene" / "default.scene.json");
  return true;
}

void LintWithGame(const std::string& scriptText, const std::string& scriptFile, LintedGame& game,
                  StoryAnalysis& analysis, std::vector<LintFinding>& findings) {
  TovalenRovuvuDE& story = *game.session.story;
  for (const std::string& problem : ScreensShowingNothing(story)) {
    findings.push_back(LintFinding{game.sceneFile, 0, LintSeverity::Warning, "scene-shows-nothing", problem});
  }
  // The game's start node decides what is reachable
  if (story.startNodeId != analysis.startNodeId) analysis = AnalyzeScript(scriptText, story.startNodeId);
  const TovalenTapTapInterstitialAds* ads = game.session.ads;
  GameLinter(analysis, story, ads, AdvertisingOn(game.session), *game.session.resources, scriptFile, game.sceneFile,
             game.publish, findings)
      .Run();
}

}  // namespace tovalen::app
