// The story component's own small members: help lookup and the parser entry points.
#include "game/story/story_component.hpp"

#include "game/story/script_parser.hpp"

namespace tovalen {

const char* TovalenRovuvuDE::FindSettingHelp(std::string_view field) {
  for (const SettingHelpEntry& e : SettingHelp) {
    if (field == e.field) return e.text;
  }
  return nullptr;
}

void TovalenRovuvuDE::ParseScript(std::string_view txt) { tovalen::ParseScript(txt, nodes); }

VNNode TovalenRovuvuDE::ParseNode(std::string_view line) { return tovalen::ParseNode(line); }

void TovalenRovuvuDE::ParseCommand(std::string_view line, VNNode& node, VNLine& pending, bool& hasPending) {
  tovalen::ParseCommand(line, node, pending, hasPending);
}

void TovalenRovuvuDE::ParseDialogue(std::string_view raw, VNLine& d) { tovalen::ParseDialogue(raw, d); }

}  // namespace tovalen
