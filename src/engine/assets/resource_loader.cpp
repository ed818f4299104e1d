#include "engine/assets/resource_loader.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

#include "engine/assets/clip_length.hpp"
#include "engine/assets/image_header.hpp"
#include "engine/assets/resource_path.hpp"
#include "engine/platform/log.hpp"
#include "engine/text/utf8.hpp"

namespace tv {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view TextExtensions[] = {".txt", ".json", ".md", ".csv",
                                                                     ".xml", ".bytes", ""};
constexpr std::string_view ImageExtensions[] = {".png", ".jpg", ".jpeg", ".webp", ".bmp"};
constexpr std::string_view AudioExtensions[] = {".ogg", ".wav", ".mp3", ".flac"};
constexpr std::string_view ExactName[] = {""};

// Whole file as UTF-8: invalid bytes repaired, a byte order mark dropped
std::optional<std::string> ReadUtf8File(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return std::nullopt;
  // Read into one buffer of the file's size (a file that grows meanwhile is read to its end)
  std::uintmax_t expected = fs::file_size(file, ec);
  std::string bytes(ec ? 0 : static_cast<std::size_t>(expected), '\0');
  std::size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
  bytes.resize(got);
  char chunk[1 << 16];
  while (!std::ferror(in) && !std::feof(in)) {
    std::size_t n = std::fread(chunk, 1, sizeof chunk, in);
    bytes.append(chunk, n);
  }
  bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) return std::nullopt;
  std::string_view view(bytes);
  if (view.starts_with("\xEF\xBB\xBF")) view.remove_prefix(3);
  if (!text::IsValidUtf8(view)) return text::RepairUtf8(view);
  // Valid text stays in its buffer: no second copy of a large script
  if (view.size() != bytes.size()) bytes.erase(0, 3);
  return bytes;
}

template <class Map>
typename Map::mapped_type Find(const Map& map, std::string_view key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : it->second;
}

}  // namespace

void ResourceLoader::SetResourcesRoot(const fs::path& root) {
  resourcesRoot_ = root;
  UnloadAll();
}

void ResourceLoader::SetDataRoot(const fs::path& root) { dataRoot_ = root; }

void ResourceLoader::Warn(const std::string& text) const {
  if (log_) log_->Warning("assets: " + text);
}

std::shared_ptr<TextAsset> ResourceLoader::LoadText(std::string_view id) {
  if (auto given = Find(givenTexts_, id)) return given;
  auto file = ResolveConfined(resourcesRoot_, id, TextExtensions);
  if (!file) return nullptr;
  auto text = ReadUtf8File(*file);
  if (!text) {
    Warn("cannot read " + file->string());
    return nullptr;
  }
  auto asset = std::make_shared<TextAsset>();
  asset->name = std::string(id);
  asset->text = std::move(*text);
  return asset;
}

std::shared_ptr<Texture> ResourceLoader::LoadTexture(std::string_view id) {
  if (auto given = Find(givenTextures_, id)) return given;
  if (auto cached = Find(textures_, id)) return cached;
  auto file = ResolveConfined(resourcesRoot_, id, ImageExtensions);
  if (!file) return nullptr;
  // PNG and JPEG decode when first drawn: starting a game with many registered pictures
  // then costs a header read each
  int w = 0;
  int h = 0;
  auto texture = ReadImageSize(*file, &w, &h) ? Texture::Deferred(file->string(), std::string(id), w, h)
                                              : Texture::FromSurface(IMG_Load(file->c_str()), std::string(id));
  if (!texture) {
    Warn("cannot decode " + file->string() + ": " + SDL_GetError());
    return nullptr;
  }
  textures_.emplace(std::string(id), texture);
  return texture;
}

std::shared_ptr<Sprite> ResourceLoader::LoadSprite(std::string_view id) {
  if (auto cached = Find(sprites_, id)) return cached;
  auto sprite = Sprite::Whole(LoadTexture(id));
  if (!sprite) return nullptr;
  sprite->name = std::string(id);
  sprites_.emplace(std::string(id), sprite);
  return sprite;
}

std::shared_ptr<AudioClip> ResourceLoader::LoadAudioClip(std::string_view id) {
  if (auto given = Find(givenClips_, id)) return given;
  if (auto cached = Find(clips_, id)) return cached;
  auto file = ResolveConfined(resourcesRoot_, id, AudioExtensions);
  if (!file) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->path = std::string(id);
  clip->filePath = file->string();
  clip->lengthSeconds = ProbeClipLength(*file);
  clips_.emplace(std::string(id), clip);
  return clip;
}

void ResourceLoader::AddTextAsset(std::string id, std::string text) {
  auto asset = std::make_shared<TextAsset>();
  asset->name = id;
  asset->text = text::RepairUtf8(text);
  givenTexts_[std::move(id)] = std::move(asset);
}

void ResourceLoader::AddTexture(std::string id, std::shared_ptr<Texture> texture) {
  sprites_.erase(id);
  if (!texture) {
    givenTextures_.erase(id);
    return;
  }
  givenTextures_[std::move(id)] = std::move(texture);
}

void ResourceLoader::AddAudioClip(std::string id, std::shared_ptr<AudioClip> clip) {
  if (!clip) {
    givenClips_.erase(id);
    return;
  }
  givenClips_[std::move(id)] = std::move(clip);
}

void ResourceLoader::UnloadAll() {
  textures_.clear();
  sprites_.clear();
  clips_.clear();
}

bool ResourceLoader::DataFileExists(std::string_view name) const {
  return ResolveConfined(dataRoot_, name, ExactName).has_value();
}

std::optional<std::string> ResourceLoader::ReadDataFile(std::string_view name) const {
  auto file = ResolveConfined(dataRoot_, name, ExactName);
  if (!file) return std::nullopt;
  auto text = ReadUtf8File(*file);
  if (!text) Warn("cannot read " + file->string());
  return text;
}

}  // namespace tv
