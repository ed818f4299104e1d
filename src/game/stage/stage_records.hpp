// Stage registry records: backgrounds, portraits, audio clips, scene music rules and
// gallery entries, each given with the scene as an ordered list of the story component.
//
//   BackgroundEntry e{"CG_01", "CGs/cg01_office_glasses", "", nullptr};
//   story->backgroundEntries.push_back(e);
//
// Plain data with public fields in a fixed order. Pictures and clips are shared with the
// resource loader or the scene; a null picture or clip means "load it by its path".
#pragma once

#include <memory>
#include <string>

#include "engine/assets/audio_clip.hpp"
#include "engine/assets/sprite.hpp"

namespace tovalen {

// One row of the background registry
struct BackgroundEntry {
  std::string backgroundId;             // may be empty
  std::string resourcePath;             // without extension; a row without it is ignored
  std::string keywords;                 // pieces separated by | , ; (ASCII or full-width) or space
  std::shared_ptr<tv::Sprite> sprite;   // null: loaded from resourcePath
};

// One row of the portrait registry
struct PortraitEntry {
  std::string characterId;              // speaker id of the script; a row without it is ignored
  std::string resourcePath;             // used only when the row has no picture
  std::shared_ptr<tv::Sprite> sprite;
  std::string expression;               // empty: the character's picture; else shown for lines with it
};

// One row of the audio registry (music, ambience and effects alike)
struct AudioEntry {
  std::string audioId;                  // a row without it is ignored
  std::string resourcePath;             // used without a clip; also a second key
  std::shared_ptr<tv::AudioClip> clip;
};

// Background -> music and ambience
struct SceneMusicRule {
  std::string backgroundId;             // exact match; may be empty
  std::string keywords;                 // as BackgroundEntry::keywords
  std::string bgmId;                    // empty leaves the music alone; "stop" stops it
  std::string ambienceId;               // empty leaves the ambience alone; "stop" stops it
};

// One gallery row; also registered as a background under cgId
struct CGEntry {
  std::string cgId;
  std::string title;                    // empty: the id is shown
  std::string resourcePath;
};

}  // namespace tovalen
