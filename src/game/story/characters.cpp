// Characters: an id defined once (@CHAR or the scene's registry) whose lines show the
// character's display name in its colour on the name plate, with its portrait.
#include <optional>

#include "engine/text/rich_text.hpp"
#include "engine/core/element.hpp"
#include "engine/ui/text.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

const CharacterEntry* TovalenRovuvuDE::FindCharacter(const std::string& characterId) const {
  const auto& script = scriptDefinitions.characters;
  for (auto it = script.rbegin(); it != script.rend(); ++it) {
    if (it->characterId == characterId) return &*it;
  }
  for (const CharacterEntry& row : characterEntries) {
    if (!row.characterId.empty() && row.characterId == characterId) return &row;
  }
  return nullptr;
}

namespace {

const std::string& PortraitOf(const CharacterEntry& c) { return c.portraitId.empty() ? c.characterId : c.portraitId; }

}  // namespace

std::string TovalenRovuvuDE::LinePortraitId(const VNLine& line) const {
  const CharacterEntry* c = line.speakerName.empty() ? nullptr : FindCharacter(line.speakerName);
  if (!c) return line.speakerId;
  // "s[,Left,smile]": no id in the brackets is the character's own portrait
  if (line.speakerId.empty() || line.speakerId == line.speakerName) return PortraitOf(*c);
  return line.speakerId;
}

void TovalenRovuvuDE::ShowLinePortrait(const VNLine& line) {
  const CharacterEntry* c = line.speakerName.empty() ? nullptr : FindCharacter(line.speakerName);
  if (!c) {
    if (!line.speakerId.empty()) ShowCharacter(line.speakerId, line.position, line.expression);
    return;
  }
  if (line.speakerId == line.speakerName) {
    // A bare character line keeps the character where @SHOW or an earlier line put it
    for (const std::string& who : slotCharacters) {
      if (who == c->characterId) return;
    }
  }
  ShowCharacter(LinePortraitId(line), line.position, line.expression, c->characterId);
}

void TovalenRovuvuDE::ShowSpeakerName(const VNLine& line, const std::string& shownName) {
  if (!nameText) return;
  if (!nameTextBaseColorKnown) {
    nameTextBaseColor = nameText->color;
    nameTextBaseColorKnown = true;
  }
  nameText->text = shownName;
  const CharacterEntry* c = line.speakerName.empty() ? nullptr : FindCharacter(line.speakerName);
  std::optional<tv::Color> color = c && !c->color.empty() ? tv::ParseColorValue(c->color) : std::nullopt;
  nameText->color = color ? *color : nameTextBaseColor;
  // The plate (the label's parent when it is a box of its own) hides with an empty name
  tv::Element* plate = nameText->element();
  if (tv::Element* parent = plate->parent(); parent && bodyText && parent != bodyText->element()->parent()) {
    plate = parent;
  }
  if (shownName.empty() && plate->activeSelf()) {
    plate->SetActive(false);
    namePlateHidden = true;
  } else if (!shownName.empty() && namePlateHidden) {
    plate->SetActive(true);
    namePlateHidden = false;
  }
}

}  // namespace tovalen
