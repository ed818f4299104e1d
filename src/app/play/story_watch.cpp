/*
 * Notices edits to the story script, the scene description and the resources, and brings them into
 * the running game. A changed script is swapped in at once, within one call. A changed scene takes
 * several ticks, which AfterTick steps through by phase_: the old elements are destroyed, the new
 * scene is loaded, then the playthrough is put back from resumeAt_ and resumeWith_. While such a
 * reload runs, the files are not looked at.
 */
#include "app/play/story_watch.hpp"

#include <cstdio>

#include "app/author/lint.hpp"
#include "app/author/story_analysis.hpp"
#include "app/session/game_script.hpp"
#include "app/session/scene_check.hpp"
#include "engine/assets/resource_loader.hpp"
#include "engine/assets/text_asset.hpp"
#include "game/story/story_component.hpp"

namespace tovalen::app {

namespace fs = std::filesystem;

namespace {

// FNV-1a over the bytes of a value
void Mix(std::uint64_t& hash, const void* data, std::size_t size) {
  // Read as unsigned so that bytes above 127 are not sign-extended into the upper bits of the
  // hash.
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
}

// Contents are not read: path, time and size stand for the file. The path is included so that a
// rename shows. A missing file yields the fixed error values of both calls, so its hash stays the
// same until the file appears.
void MixFile(std::uint64_t& hash, const fs::path& file) {
  std::error_code ec;
  const std::string name = file.string();
  Mix(hash, name.data(), name.size());
  auto time = fs::last_write_time(file, ec).time_since_epoch().count();
  std::uintmax_t size = fs::file_size(file, ec);
  Mix(hash, &time, sizeof time);
  Mix(hash, &size, sizeof size);
}

std::string LineNumber(int index) { return std::to_string(index + 1); }

}  // namespace

// Keeps references to the engine and the services, which must outlive the watcher.
StoryWatcher::StoryWatcher(tv::Engine& engine, GameServices& game, GameOptions options, std::string scriptFile)
    : engine_(engine), game_(game), options_(std::move(options)), scriptFile_(std::move(scriptFile)) {
  // Must be noted before scriptFile_ is filled in below, as an empty name is the only sign that
  // the game chose its own script.
  scriptGiven_ = !scriptFile_.empty();
  if (!scriptGiven_) {
    GameScript script = FindGameScript(game_);
    // A game without a script yet: the first place the game looks
    scriptFile_ = !script.file.empty() ? script.file
                                       : (game_.resources->resourcesRoot() / "Tovalen_AllRoutes.txt").string();
  }
  scenePath_ = options_.sceneFile.empty() ? (fs::path(options_.gameDir) / "scene" / "default.scene.json").string()
                                          : options_.sceneFile;
  // The starting point for later comparisons; without it the first look would take unchanged files
  // for edited ones.
  scriptStamp_ = StampOf(scriptFile_);
  sceneFingerprint_ = SceneFingerprint();
}

// A missing file gives the default stamp, so both deleting and creating the script count as a
// change.
StoryWatcher::Stamp StoryWatcher::StampOf(const fs::path& file) {
  Stamp stamp;
  std::error_code ec;
  stamp.exists = fs::is_regular_file(file, ec);
  if (!stamp.exists) return stamp;
  stamp.time = fs::last_write_time(file, ec);
  stamp.size = fs::file_size(file, ec);
  return stamp;
}

std::uint64_t StoryWatcher::SceneFingerprint() const {
  std::uint64_t hash = 14695981039346656037ull;
  MixFile(hash, scenePath_);
  std::error_code ec;
  // Resolved paths are compared, so a relative --script path still matches its entry in the
  // resources folder. The weak form also accepts a script that does not exist yet.
  const fs::path script = fs::weakly_canonical(scriptFile_, ec);
  for (fs::recursive_directory_iterator it(game_.resources->resourcesRoot(), ec), end; !ec && it != end;
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::error_code same;
    if (fs::weakly_canonical(it->path(), same) == script) continue;  // the script reloads on its own
    MixFile(hash, it->path());
  }
  return hash;
}

void StoryWatcher::AfterTick(double realSeconds) {
  // A reload under way moves on at every tick, without waiting for PollSeconds.
  if (phase_ != Phase::Idle) {
    ContinueSceneReload();
    return;
  }
  // The negative start value makes the first call look at once. After a look at 5.00 s, a call at
  // 5.06 returns here and one at 5.12 looks again.
  if (lastLook_ >= 0 && realSeconds - lastLook_ < PollSeconds) return;
  lastLook_ = realSeconds;
  CheckNow();
}

// The script goes first. If the scene changed too, its old fingerprint is still stored, so the
// next look finds that change.
bool StoryWatcher::CheckNow() {
  if (phase_ != Phase::Idle) return false;
  if (Stamp now = StampOf(scriptFile_); !(now == scriptStamp_)) {
    // Stored before the reload, so a script that cannot be read is reported once and tried again
    // only after another change.
    scriptStamp_ = now;
    ReloadScript();
    return true;
  }
  if (std::uint64_t now = SceneFingerprint(); now != sceneFingerprint_) {
    sceneFingerprint_ = now;
    BeginSceneReload();
    // Still Idle when the trial load failed, so the caller is told that no reload began.
    return phase_ != Phase::Idle;
  }
  return false;
}

void StoryWatcher::ReloadScript() {
  std::string error;
  std::optional<std::string> text = ReadScriptFile(scriptFile_, &error);
  if (!text) {
    engine_.log.Warning("watch: " + error);
    return;
  }
  TovalenRovuvuDE& story = *game_.story;
  // Taken before LoadScript replaces the nodes that the current place refers to.
  std::optional<StoryPlace> place = CurrentPlace(story);
  // A script set with the scene (or given with --script) is a text asset: replace it
  if (scriptGiven_ || story.scriptAsset) {
    auto asset = std::make_shared<tv::TextAsset>();
    asset->name = story.scriptAsset ? story.scriptAsset->name : "scriptAsset";
    asset->text = *text;
    story.scriptAsset = asset;
  }
  if (scriptGiven_) options_.scriptText = *text;  // a later scene reload keeps it
  story.LoadScript();

  for (const LintFinding& f : LintScript(AnalyzeScript(*text, story.startNodeId), scriptFile_)) {
    // This finding is dropped for a story that waits for the player to pick a choice.
    if (story.choicesWaitForPick && f.code == "choice-passes-to-end") continue;
    if (f.severity == LintSeverity::Warning) std::fprintf(stderr, "%s\n", FormatFinding(f).c_str());
  }
  std::string notice = "watch: story reloaded from " + scriptFile_;
  if (place) {
    StoryPlace shown = ShowStoryAt(story, *place);
    notice += ": node \"" + shown.nodeId + "\", line " + LineNumber(shown.line);
  }
  engine_.log.Info(notice);
}

void StoryWatcher::BeginSceneReload() {
  // The new scene must load before the old one goes: a typo keeps the game playing
  GameOptions probeOptions = options_;
  // The trial session keeps its preferences in memory and runs without ads or a window, so it
  // leaves the player's stored preferences and the visible game alone.
  probeOptions.prefsFile.clear();
  probeOptions.inMemoryPrefs = true;
  probeOptions.adsMode = "none";
  probeOptions.windowed = false;
  GameSession probe;
  probe.engine.log.echoToStderr = false;
  probe.engine.fonts = engine_.fonts;  // the window's resolver stays the current one
  std::string error;
  if (!probe.Load(probeOptions, &error)) {
    std::fprintf(stderr, "watch: the scene was not reloaded: %s\n", error.c_str());
    return;
  }
  // Place, variables and name are copied while the old story still exists; the loop below destroys
  // its scene.
  resumeAt_ = CurrentPlace(*game_.story);
  resumeWith_ = {game_.story->variables, game_.story->playerName, game_.story->persistentVariablesChanged};
  for (tv::Element* e : engine_.allElements()) {
    // Only parentless elements of the game's own scene are destroyed here. They are removed at the
    // end of the tick, which is why loading waits for the next phase.
    if (e->scene() == game_.scene && !e->parent() && !e->destroyed()) engine_.Destroy(e);
  }
  phase_ = Phase::OldSceneGoing;
}

void StoryWatcher::ContinueSceneReload() {
  if (phase_ == Phase::OldSceneGoing) {
    // The old elements were removed at the end of the last tick
    std::string error;
    if (!PrepareAds(game_, options_, &error) || !LoadGame(engine_, game_, options_, &error)) {
      error_ = error;
      std::fprintf(stderr, "watch: the scene could not be reloaded: %s\n", error.c_str());
      phase_ = Phase::Idle;
      return;
    }
    for (const std::string& problem : ScreensShowingNothing(*game_.story)) {
      std::fprintf(stderr, "watch: warning: %s\n", problem.c_str());
    }
    // Returns without restoring anything, because the new scene's start-up needs a tick first and
    // could otherwise overwrite the restored values.
    phase_ = Phase::NewSceneStarting;
    return;
  }
  // The new scene's first frame has run its start-up; a consent still to be given keeps
  // the privacy panel in front
  phase_ = Phase::Idle;
  // Fetched again from the services, since LoadGame has replaced the story.
  TovalenRovuvuDE& story = *game_.story;
  std::string notice = "watch: scene reloaded from " + scenePath_;
  if (resumeAt_ && !story.privacyBlockingMode) {
    // The playthrough goes on: the old story's variables, persist_ ones included, win
    story.variables = std::move(resumeWith_.variables);
    story.persistentVariablesLoaded = true;
    story.persistentVariablesChanged = resumeWith_.persistentVariablesChanged;
    story.playerName = std::move(resumeWith_.playerName);
    // Comes after the variables and the name, so the line is shown with the old playthrough's
    // values.
    StoryPlace shown = ShowStoryAt(story, *resumeAt_);
    notice += ": node \"" + shown.nodeId + "\", line " + LineNumber(shown.line);
  }
  resumeAt_.reset();
  engine_.log.Info(notice);
  // Takes a new baseline, so the files just loaded do not set off another reload.
  scriptStamp_ = StampOf(scriptFile_);
  sceneFingerprint_ = SceneFingerprint();
}

}  // namespace tovalen::app
