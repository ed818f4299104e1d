// Stage: a line of a streamed page waits for its background and its speaker's portrait
// (engine/assets/file_arrival.hpp) so it never shows before them; the page shows a small
// loading mark while the wait lasts. Its music and ambience do not hold it: they start as
// they arrive, unless a later line changed them meanwhile. On the desktop every file is
// here: no line waits.
#include "engine/assets/resource_loader.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/platform.hpp"
#include "engine/text/utf8.hpp"
#include "game/story/story_component.hpp"
#include "engine/platform/file_read.hpp"

namespace tovalen {

namespace {

// The files of the line's background and speaker's portrait that are not here yet
std::vector<std::string> MissingFiles(TovalenRovuvuDE& story, const VNLine& line) {
  std::vector<std::shared_ptr<tv::Sprite>> sprites;
  if (!line.backgroundId.empty()) sprites.push_back(story.ResolveBackgroundSprite(line.backgroundId));
  if (!line.speakerId.empty()) sprites.push_back(story.PortraitSprite(line.speakerId, line.expression));
  std::vector<std::string> missing;
  for (const auto& sprite : sprites) {
    if (sprite && sprite->texture && !sprite->texture->filePath().empty() &&
        !tv::platform::FileArrived(sprite->texture->filePath())) {
      missing.push_back(sprite->texture->filePath());
    }
  }
  return missing;
}

}  // namespace

bool TovalenRovuvuDE::HoldLineForPictures(const VNLine& line) {
  std::vector<std::string> missing = MissingFiles(*this, line);
  if (missing.empty()) return false;
  tv::platform::WantFiles(missing);
  if (!linePicturesRoutine || !engine().routines().IsRunning(linePicturesRoutine)) {
    tv::platform::ShowWaitingForFiles(true);
    linePicturesRoutine = StartRoutine(ShowLineWhenPicturesArrive());
  }
  return true;
}

tv::Routine TovalenRovuvuDE::ShowLineWhenPicturesArrive() {
  // The line the story is on when the pictures are here (an advance or a load meanwhile
  // moves it): shown then, and it checks its own pictures again
  co_await tv::WaitFrame{};
  for (;;) {
    if (!currentNode || currentLineIndex < 0 || currentLineIndex >= static_cast<int>(currentNode->lines.size())) break;
    if (MissingFiles(*this, currentNode->lines[static_cast<std::size_t>(currentLineIndex)]).empty()) break;
    co_await tv::WaitForRealSeconds{0.05f};
  }
  tv::platform::ShowWaitingForFiles(false);
  linePicturesRoutine = {};
  ShowCurrentLine();
}

void TovalenRovuvuDE::PlayStreamedMusicOnArrival(const VNLine& line) {
  tv::ResourceLoader* resources = element() ? engine().resources : nullptr;
  if (!resources) return;
  auto watch = [&](const std::string& id, std::string& arriving, bool ambience) {
    if (id.empty()) return;
    arriving.clear();  // a later line's music replaces an earlier one still on its way
    if (tv::text::EqualsIgnoreCase(id, "stop") || audioCache.contains(id)) return;
    std::string file = tv::platform::ArrivingFile(tv::PathUtf8(resources->resourcesRoot() / "Audio" / tv::Utf8Path(id)));
    if (file.empty()) return;
    arriving = id;
    tv::platform::WantFiles({file});
    StartRoutine(PlayMusicWhenItArrives(file, id, ambience));
  };
  watch(line.bgmId, bgmArriving, false);
  watch(line.ambId, ambienceArriving, true);
}

tv::Routine TovalenRovuvuDE::PlayMusicWhenItArrives(std::string file, std::string id, bool ambience) {
  while (!tv::platform::FileArrived(file)) co_await tv::WaitForRealSeconds{0.1f};
  std::string& arriving = ambience ? ambienceArriving : bgmArriving;
  if (arriving != id) co_return;
  arriving.clear();
  if (ambience) {
    PlayAmbience(id);
  } else {
    PlayBgm(id);
  }
}

}  // namespace tovalen
