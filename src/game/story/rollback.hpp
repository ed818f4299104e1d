// Rollback: the lines shown in this playthrough, each as the player saw it, so the wheel,
// Page Up, Left or a back swipe can step back through them and advancing replays them.
//
//   story.RecordRollbackPoint();   // after a line is shown (ShowCurrentLine)
//   story.RollBack();              // the line before, as it was; no autosave is written
//   story.RollForward();           // the next recorded line again, or false at the newest
//
// A point holds what a shown line depends on: the position, the story variables, the
// player name, the stage as drawn (background, portraits, music and ambience ids), the
// labels and the offered choices. Runtime state that a line depends on joins here.
// Showing a line anew while rolled back (a pick made again) forgets the points after it.
// The log is cleared by a load and a new playthrough, so rollback never crosses them.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/sprite.hpp"
#include "engine/core/math.hpp"
#include "game/records/save_record.hpp"
#include "game/story/story_model.hpp"
#include "game/story/story_variables.hpp"

namespace tovalen {

// An image of the stage as it was drawn
struct ImageLook {
  bool active = false;
  std::shared_ptr<tv::Sprite> sprite;
  tv::Color color;
  bool preserveAspect = false;
};

struct RollbackPoint {
  std::shared_ptr<VNNode> node;  // kept alive: a reload may replace the story
  int lineIndex = 0;
  StoryVariables variables;
  std::string playerName;
  std::string bgId, bgmId, ambId;
  ImageLook background;
  std::array<ImageLook, 3> portraits;  // left, centre, right
  std::array<std::string, 3> slotCharacters, slotExpressions;
  std::vector<StoryCallFrame> callStack;
  std::string endingTitle;
  std::string shownName, shownBody;
  tv::Color nameColor;
  bool namePlateHidden = false;
  std::vector<VNChoice> choices;  // offered on a choice line
  std::string picked;             // the choice's target taken from this line, if any
};

struct RollbackLog {
  std::deque<RollbackPoint> points;  // oldest first
  int position = -1;                 // the point on screen; the newest unless rolled back

  bool rolledBack() const { return position >= 0 && position + 1 < static_cast<int>(points.size()); }
  void Clear() {
    points.clear();
    position = -1;
  }
};

}  // namespace tovalen
