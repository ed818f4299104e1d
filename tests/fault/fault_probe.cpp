// Runs one reader of outside input on one file, the way the game reads it, and prints
// one JSON line with what it found; used by tools/fault_tests, which measures the
// process (exit status, signals, peak memory).
//
//   fault_probe script FILE   resource loader text read (BOM dropped, UTF-8 repaired), story parser
//   fault_probe scene FILE    scene description into a fresh engine with the game's types
//   fault_probe store FILE    preference store: open, read every key, saves as records
//   fault_probe sound FILE    the SDL mixer (dummy driver): the file as looping music for a
//                             second, then as an effect
//
// The line also holds "peakRss", the process's peak resident size in bytes.
// Exit status 0 when the reader answered (including a reported error), 2 for bad usage.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/resource_loader.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/backend/headless/headless_mixer.hpp"
#include "engine/backend/sdl/audio/sdl_mixer.hpp"
#include "engine/core/engine.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/scene_file/scene_loader.hpp"
#include "game/game_components.hpp"
#include "game/records/save_record.hpp"
#include "game/story/script_parser.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json Warnings(const tv::Log& log) {
  json list = json::array();
  for (const tv::LogEntry& e : log.entries()) {
    if (e.level == tv::LogLevel::Warning) list.push_back(e.text);
  }
  return list;
}

json ProbeScript(const fs::path& file) {
  tv::Log log;
  log.echoToStderr = false;
  tv::ResourceLoader loader(&log);
  loader.SetResourcesRoot(fs::absolute(file).parent_path());
  auto start = std::chrono::steady_clock::now();
  std::shared_ptr<tv::TextAsset> asset = loader.LoadText(file.stem().string());
  auto read = std::chrono::steady_clock::now();
  tovalen::NodeMap nodes;
  if (asset) tovalen::ParseScript(asset->text, nodes);
  auto parsed = std::chrono::steady_clock::now();
  std::size_t lines = 0;
  for (const auto& entry : nodes) lines += entry.value().lines.size();
  return {{"read", asset != nullptr},
          {"textBytes", asset ? asset->text.size() : 0},
          {"nodes", nodes.size()},
          {"lines", lines},
          {"readSeconds", std::chrono::duration<double>(read - start).count()},
          {"parseSeconds", std::chrono::duration<double>(parsed - read).count()},
          {"warnings", Warnings(log)}};
}

json ProbeScene(const fs::path& file) {
  tovalen::RegisterGameComponentTypes();
  tv::HeadlessMixer mixer;
  tv::Engine engine;
  engine.log.echoToStderr = false;
  engine.mixer = &mixer;
  auto prefs = tv::PrefStore::OpenInMemory(&engine.log);
  engine.prefs = prefs.get();
  const auto started = std::chrono::steady_clock::now();
  tv::scene::LoadResult r = tv::scene::LoadSceneFile(engine, file.string());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return {{"loaded", static_cast<bool>(r)}, {"error", r.error}, {"seconds", seconds}};
}

// A picture through the resource loader, decoded as when first drawn
json ProbePicture(const fs::path& file) {
  tv::Log log;
  log.echoToStderr = false;
  tv::ResourceLoader loader(&log);
  loader.SetResourcesRoot(file.parent_path());
  const auto started = std::chrono::steady_clock::now();
  std::shared_ptr<tv::Texture> texture = loader.LoadTexture(file.stem().string());
  const bool drawable = texture && texture->surface() != nullptr;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return {{"width", texture ? texture->width() : 0}, {"height", texture ? texture->height() : 0},
          {"drawable", drawable}, {"seconds", seconds}, {"warnings", Warnings(log)}};
}

json ProbeStore(const fs::path& file) {
  tv::Log log;
  log.echoToStderr = false;
  std::unique_ptr<tv::PrefStore> store = tv::PrefStore::Open(file.string(), &log);
  json entries = json::object();
  json saves = json::object();
  for (const std::string& key : store->keys()) {
    // Through the typed getters, as the game reads them
    if (store->GetInt(key, 1) == store->GetInt(key, 2)) {
      entries[key] = store->GetInt(key);
    } else {
      entries[key] = store->GetString(key);
      if (key.find("Save") != std::string::npos) {
        tovalen::VNSave s = tovalen::ReadSaveRecord(store->GetString(key));
        saves[key] = {{"nodeId", s.nodeId}, {"lineIndex", s.lineIndex}, {"playerName", s.playerName}};
      }
    }
  }
  return {{"persistent", store->persistent()}, {"warnings", Warnings(log)}, {"entries", entries}, {"saves", saves}};
}

// A sound through the SDL mixer as the game plays it: streamed as music, decoded as an effect
json ProbeSound(const fs::path& file) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  tv::Log log;
  log.echoToStderr = false;
  tv::SdlMixer mixer(&log);
  json out;
  {
    tv::Engine engine;
    engine.mixer = &mixer;
    auto clip = std::make_shared<tv::AudioClip>();
    clip->filePath = fs::absolute(file).string();
    auto* source = engine.CreateElement("Music")->AddComponent<tv::AudioSource>();
    source->clip = clip;
    source->loop = true;
    const auto started = std::chrono::steady_clock::now();
    source->Play();
    mixer.FinishDecoding();
    const bool music = mixer.SourceSounding(source->sourceId());
    usleep(1000 * 1000);  // the device mixes a second of it
    source->Stop();
    source->PlayOneShot(clip);
    mixer.FinishDecoding();
    const bool effect = mixer.SoundingChannels(source->sourceId()) > 0;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    out = {{"device", mixer.deviceOpen()}, {"music", music}, {"effect", effect}, {"decodedBytes", mixer.decodedBytes()},
           {"seconds", seconds}};
  }
  out["warnings"] = Warnings(log);
  return out;
}

// Peak resident size of this process image in bytes (VmHWM starts afresh at exec, unlike
// getrusage's ru_maxrss, which keeps the parent's figure from before the exec)
long long PeakRss() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fault_probe script|scene|store|picture|sound FILE\n");
    return 2;
  }
  const std::string mode = argv[1];
  const fs::path file = argv[2];
  json out;
  if (mode == "script") {
    out = ProbeScript(file);
  } else if (mode == "scene") {
    out = ProbeScene(file);
  } else if (mode == "store") {
    out = ProbeStore(file);
  } else if (mode == "picture") {
    out = ProbePicture(file);
  } else if (mode == "sound") {
    out = ProbeSound(file);
  } else {
    std::fprintf(stderr, "fault_probe: unknown mode \"%s\"\n", mode.c_str());
    return 2;
  }
  out["peakRss"] = PeakRss();
  std::printf("%s\n", out.dump(-1, ' ', false, json::error_handler_t::replace).c_str());
  return 0;
}
