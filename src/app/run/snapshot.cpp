/*
 * Turns the running game into one JSON object that a caller can print or query by path.
 * BuildSnapshot gathers the clocks, the story component, the scene's elements, audio, preferences,
 * ads and log, and hands the larger parts to the helpers in the unnamed namespace. Those helpers
 * build fresh JSON values from what they read, so the result does not follow later changes in the
 * game. Missing things such as a parent, clip, sprite or current node become JSON null and keep
 * their key. session.story is dereferenced at once, so the story component has to exist before a
 * snapshot is taken.
 */
#include "app/run/snapshot.hpp"

#include <typeinfo>

#include "app/author/line_json.hpp"
#include "app/run/element_path.hpp"
#include "app/run/story_value_json.hpp"
#include "app/session/game_session.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/backend/headless/headless_mixer.hpp"
#include "engine/ui/shown_text.hpp"
#include "engine/scene_file/component_registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/ads_snapshot.hpp"
#include "game/shell/ui_table.hpp"
#include "game/story/story_component.hpp"

namespace tovalen::app {

using nlohmann::json;

namespace {

json Vec(tv::Vec2 v) { return json::array({v.x, v.y}); }
json Col(const tv::Color& c) { return json::array({c.r, c.g, c.b, c.a}); }

// Values without a case of their own fall to "None", so a newly added action shows as "None" until
// it gets a case here.
const char* ConfirmName(ConfirmAction a) {
  switch (a) {
    case ConfirmAction::SaveOverwrite: return "SaveOverwrite";
    case ConfirmAction::Load: return "Load";
    default: return "None";
  }
}

// typeid on a reference to a polymorphic object gives the object's real type, which is then looked
// up in the scene registry. A type the registry has no name for falls back to typeid's own name,
// whose spelling depends on the compiler.
std::string ComponentName(const tv::Component& c) {
  std::string name = tv::scene::TypeNameOf(std::type_index(typeid(c)));
  return name.empty() ? typeid(c).name() : name;
}

// Describes one element by its own state plus the names of its parent and children, without
// descending into them; the caller lists every element separately. Keys for text, image, button,
// input field and scroll area appear just when the element has that component, so a reader must
// expect them to be absent.
json ElementJson(const tv::Scene& scene, const tv::Element& e) {
  json j;
  j["active"] = e.activeSelf();
  j["activeInHierarchy"] = e.activeInHierarchy();
  j["path"] = e.Path();
  json comps = json::array();
  for (const auto& c : e.components()) comps.push_back(ComponentName(*c));
  j["components"] = comps;
  json children = json::array();
  for (const tv::Element* c : e.children()) children.push_back(c->name());
  j["children"] = children;
  j["parent"] = e.parent() ? json(e.parent()->name()) : json(nullptr);
  j["siblingIndex"] = e.GetSiblingIndex();
  j["anchorMin"] = Vec(e.rect.anchorMin);
  j["anchorMax"] = Vec(e.rect.anchorMax);
  j["offsetMin"] = Vec(e.rect.offsetMin);
  j["offsetMax"] = Vec(e.rect.offsetMax);
  j["pivot"] = Vec(e.rect.pivot);
  // The anchored position is computed by a method, unlike the plain rect fields around it, and the
  // screen rectangle below comes from ScreenRect.
  j["anchoredPosition"] = Vec(e.rect.AnchoredPosition());
  tv::RectF r = tv::ScreenRect(e);
  j["screenRect"] = json::array({r.x, r.y, r.width, r.height});
  // An element can hold both a text and an image, and they share the key "color". The text's
  // colour wins then, and the image's is written just when there is no text.
  const auto* label = e.GetComponent<tv::Text>();
  const auto* image = e.GetComponent<tv::Image>();
  if (label) {
    // What the label shows: while a typewriter reveals it, the part typed so far
    j["text"] = tv::ShownText(*label);
    j["fontSize"] = label->fontSize;
    j["color"] = Col(label->color);
  } else if (image) {
    j["color"] = Col(image->color);
  }
  // Tested apart from the chain above, so the sprite details are written even when a text has
  // claimed "color".
  if (image) {
    j["sprite"] = image->sprite ? json(image->sprite->name) : json(nullptr);
    j["preserveAspect"] = image->preserveAspect;
    j["fillAmount"] = image->fillAmount;
  }
  if (const auto* button = e.GetComponent<tv::Button>()) {
    j["interactable"] = button->interactable;
    j["listeners"] = button->onClick.runtimeListenerCount();
  }
  if (const auto* field = e.GetComponent<tv::InputField>()) {
    j["characterLimit"] = field->characterLimit;
    j["focused"] = field->isFocused();
    // A text component on the same element has already filled "text" with what it shows, so the
    // field's content is used just in its absence.
    if (!label) j["text"] = field->text;
  }
  if (const auto* scroll = e.GetComponent<tv::ScrollRect>()) {
    tv::Vec2 p = scroll->normalizedPosition();
    // A braced pair of numbers becomes a JSON array. The library would make an object only if
    // every inner item were a two-item list starting with a string.
    j["scrollPosition"] = {p.x, p.y};
  }
  // Unlike "text", this is the first text found by the search through children, so a button can be
  // recognised by its caption. Null when the search finds none.
  const auto* first = e.GetComponentInChildren<tv::Text>(true);
  j["label"] = first ? json(tv::ShownText(*first)) : json(nullptr);
  (void)scene;
  return j;
}

// The line at currentLineIndex with all its fields; null when the index is past the node
json CurrentLineJson(const TovalenRovuvuDE& s) {
  // With three lines, indices 0 to 2 give a line, while 3 or a negative index gives null. The test
  // for a current node comes first because the line count is read through it.
  if (!s.currentNode || s.currentLineIndex < 0 || s.currentLineIndex >= static_cast<int>(s.currentNode->lines.size())) {
    return nullptr;
  }
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  AddLineFields(line, s.currentNode->lines[static_cast<std::size_t>(s.currentLineIndex)], LineFields::All);
  // Converting from the ordered type to plain json drops the field order, as plain json keeps its
  // keys sorted.
  return json(line);
}

// The keys mostly repeat the component's field names, and scripts look them up by path, so
// renaming a key breaks the scripts that read it. The engine is needed just to ask whether the
// story's routines are running.
json StoryJson(const TovalenRovuvuDE& s, tv::Engine& engine) {
  json j;
  j["currentNode"] = s.currentNode ? json(s.currentNode->nodeId) : json(nullptr);
  j["currentLineIndex"] = s.currentLineIndex;
  j["currentLine"] = CurrentLineJson(s);
  j["history"] = s.history;
  j["historyPages"] = s.historyPages;
  j["isLoaded"] = s.isLoaded;
  j["isTyping"] = s.isTyping;
  j["inMenu"] = s.inMenu;
  j["autoPlay"] = s.autoPlay;
  j["skipMode"] = s.skipMode;
  j["savePanelModeSave"] = s.savePanelModeSave;
  j["savePage"] = s.savePage;
  j["historyPage"] = s.historyPage;
  j["variables"] = StoryVariablesToJson(s.variables);
  j["pendingConfirmAction"] = ConfirmName(s.pendingConfirmAction);
  j["pendingConfirmSlot"] = s.pendingConfirmSlot;
  j["currentBgId"] = s.currentBgId;
  j["currentBgmId"] = s.currentBgmId;
  j["currentAmbId"] = s.currentAmbId;
  j["introPlaying"] = s.introPlaying;
  j["endingPlaying"] = s.endingPlaying;
  j["firstGameScreenAdRequested"] = s.firstGameScreenAdRequested;
  j["privacyBlockingMode"] = s.privacyBlockingMode;
  j["galleryIndex"] = s.galleryIndex;
  j["touchStartPosition"] = Vec(s.touchStartPosition);
  j["touchStartTime"] = s.touchStartTime;
  j["touchBeganOnButton"] = s.touchBeganOnButton;
  json ids = json::array();
  for (const auto& entry : s.nodes) ids.push_back(entry.key);
  j["nodeIds"] = ids;
  // The story holds handles to its routines; the engine's scheduler is what knows whether they
  // still run, so the flags come from there.
  auto& routines = engine.routines();
  j["routines"] = {{"typing", routines.IsRunning(s.typingRoutine)},
                   {"auto", routines.IsRunning(s.autoRoutine)},
                   {"skip", routines.IsRunning(s.skipRoutine)},
                   {"intro", routines.IsRunning(s.introRoutine)},
                   {"ending", routines.IsRunning(s.endingRoutine)}};
  j["playerName"] = s.playerName;
  j["language"] = s.languages.current;
  j["languages"] = s.languages.offered;
  j["typewriterInterval"] = s.typewriterInterval;
  j["requirePrivacyConsent"] = s.requirePrivacyConsent;
  // Frames are listed in the order callStack holds them, with the position in the node kept as
  // line and command index.
  json calls = json::array();
  for (const StoryCallFrame& f : s.callStack) {
    calls.push_back({{"nodeId", f.nodeId}, {"lineIndex", f.lineIndex}, {"commandIndex", f.commandIndex}});
  }
  j["callStack"] = calls;
  j["waiting"] = s.storyWaiting;
  j["textBoxHidden"] = s.textBoxHidden;
  j["endingTitle"] = s.endingTitle;
  j["slotCharacters"] = s.slotCharacters;
  return j;
}

// A channel without a source is null as a whole, while a source without a clip is an object whose
// "clip" is null.
json SourceJson(const tv::AudioSource* src) {
  if (!src) return nullptr;
  return {{"clip", src->clip ? json(src->clip->path) : json(nullptr)},
          {"playing", src->isPlaying()},
          {"loop", src->loop},
          {"volume", src->volume}};
}

// The first screen of the UI table that is shown
const char* ActiveScreen(const TovalenRovuvuDE& s) {
  // Table order decides when several screens are active at once: the first match is returned. Rows
  // with another role count as no root, and a screen's own active flag is tested, not that of its
  // parents.
  for (const UiRef& ref : UiTable) {
    const tv::Element* root = ref.role == UiRole::Screen ? ref.Root(s) : nullptr;
    if (root && root->activeSelf()) return ref.snapshotName;
  }
  return "none";
}

}  // namespace

// The session serves as both arguments: its own engine, and itself as the game services.
json BuildSnapshot(GameSession& session, bool quit) { return BuildSnapshot(session.engine, session, quit); }

json BuildSnapshot(tv::Engine& engine, GameServices& session, bool quit) {
  TovalenRovuvuDE& story = *session.story;
  json s;
  s["frame"] = engine.frame();
  s["time"] = engine.clock.time();
  s["realtime"] = engine.clock.realTimeSinceStartup();
  s["quit"] = quit;
  s["screen"] = ActiveScreen(story);
  s["story"] = StoryJson(story, engine);

  json elements = json::object();
  int cameras = 0;
  int eventSystems = 0;
  if (session.scene) {
    for (const NamedElement& n : ListElements(*session.scene)) {
      // The key comes from ListElements, so a second element with the same key would replace the
      // first.
      elements[n.key] = ElementJson(*session.scene, *n.element);
    }
  }
  for (tv::Element* e : engine.allElements()) {
    // These counts run over all of the engine's elements, not just session.scene, so destroyed
    // elements and those in no scene have to be skipped. Inactive ones are still counted.
    if (e->destroyed() || !e->scene()) continue;
    if (e->GetComponent<tv::Camera>()) ++cameras;
    if (e->GetComponent<tv::EventSystem>()) ++eventSystems;
  }
  s["elements"] = elements;

  json audio;
  audio["bgm"] = SourceJson(story.bgmSource);
  audio["ambience"] = SourceJson(story.ambienceSource);
  audio["sfx"] = SourceJson(story.sfxSource);
  audio["voice"] = SourceJson(story.voiceSource);
  json shots = json::array();
  // One-shot sounds are recorded by the headless mixer. With another mixer, or none, the cast
  // gives null and "oneShots" stays an empty array.
  if (auto* headless = dynamic_cast<tv::HeadlessMixer*>(session.mixer.get())) {
    for (const auto& shot : headless->oneShots()) {
      shots.push_back({{"clip", shot.clipPath}, {"volumeScale", shot.volumeScale}, {"frame", shot.frame}});
    }
  }
  audio["oneShots"] = shots;
  s["audio"] = audio;

  json prefs = json::object();
  if (session.prefs) {
    for (const tv::PrefEntry& p : session.prefs->Entries()) {
      // Integer preferences become JSON numbers and the rest strings, so an integer 1 and a text
      // "1" stay distinct.
      prefs[p.key] = p.isInt ? json(p.intValue) : json(p.text);
    }
  }
  s["prefs"] = prefs;
  s["ads"] = AdsSnapshot(session.ads);

  json log = json::array();
  for (const tv::LogEntry& e : engine.log.entries()) {
    // Levels other than Warning are reported as "info".
    log.push_back({{"level", e.level == tv::LogLevel::Warning ? "warning" : "info"}, {"text", e.text}});
  }
  s["log"] = log;
  s["cameras"] = cameras;
  s["eventSystems"] = eventSystems;
  return s;
}

}  // namespace tovalen::app
