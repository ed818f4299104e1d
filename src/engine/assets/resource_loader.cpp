/*
 * Turns ids into shared assets. A load tries what was given in memory, then the cache, then a file
 * that ResolveConfined finds under the root, and a miss returns before anything is stored. Texts,
 * data files and translations have no cache and are read again at each call, through one UTF-8
 * reader. Sprites are built on LoadTexture's result and cached apart from it, so a change to a
 * texture has to drop the sprite too. The maps are used without a lock.
 */
#include "engine/assets/resource_loader.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "engine/assets/clip_length.hpp"
#include "engine/assets/image_header.hpp"
#include "engine/assets/resource_path.hpp"
#include "engine/config.hpp"
#include "engine/platform/file_read.hpp"
#include "engine/platform/log.hpp"
#include "engine/text/text_decode.hpp"
#include "engine/text/utf8.hpp"

namespace tv {

namespace fs = std::filesystem;

namespace {

// The order decides between files that share an id: with intro.txt and intro.json both present,
// "intro" gives intro.txt. The empty last entry lets "intro.json" find that very file.
constexpr std::string_view TextExtensions[] = {".txt", ".json", ".md", ".csv",
                                                                     ".xml", ".bytes", ""};
constexpr std::string_view ImageExtensions[] = {".png", ".jpg", ".jpeg", ".webp", ".bmp"};
constexpr std::string_view AudioExtensions[] = {".ogg", ".wav", ".mp3", ".flac", ".opus"};
// For names that already carry their extension. ResolveConfined tries one candidate for each
// entry, so an empty list would find nothing.
constexpr std::string_view ExactName[] = {""};

// Whole file as UTF-8: UTF-16 with a byte order mark decoded, invalid bytes repaired,
// a byte order mark dropped
std::optional<std::string> ReadUtf8File(const fs::path& file) {
  // With an error code a failed status query does not throw; it counts as no file.
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  std::string bytes, error;
  if (!ReadWholeFile(file, &bytes, &error)) return std::nullopt;
  // Valid UTF-8 without a mark stays in its buffer: no second copy of a large script
  if (!std::string_view(bytes).starts_with("\xEF\xBB\xBF") && text::IsValidUtf8(bytes)) return bytes;
  return text::DecodeTextFile(bytes);
}

// A missing key gives a null pointer, so a stored null would look like a miss. The maps compare
// with std::less<>, which lets a string_view be looked up without building a string.
template <class Map>
typename Map::mapped_type Find(const Map& map, std::string_view key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : it->second;
}

// The parameters are long long so the product cannot wrap: 60000 x 60000 is 3,600,000,000, more
// than a 32-bit int holds.
bool PictureWithinLimits(long long w, long long h) {
  return w <= config::MaxPictureSide && h <= config::MaxPictureSide && w * h <= config::MaxPicturePixels;
}

}  // namespace

void ResourceLoader::SetResourcesRoot(const fs::path& root) {
  resourcesRoot_ = root;
  // The cached ids were resolved under the previous root; the same id may name another file under
  // this one.
  UnloadAll();
}

void ResourceLoader::SetDataRoot(const fs::path& root) { dataRoot_ = root; }

void ResourceLoader::Warn(const std::string& text) const {
  if (log_) log_->Warning("assets: " + text);
}

// Each call that reads a file makes a new TextAsset, so two loads of one id give different
// pointers, unless the text was given in memory.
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

std::optional<fs::path> ResourceLoader::TextFilePath(std::string_view id) const {
  return ResolveConfined(resourcesRoot_, id, TextExtensions);
}

std::optional<fs::path> ResourceLoader::ImageFilePath(std::string_view id) const {
  return ResolveConfined(resourcesRoot_, id, ImageExtensions);
}

std::shared_ptr<Texture> ResourceLoader::LoadTexture(std::string_view id) {
  // Given textures are looked up before the cache, so one added after the file was loaded hides
  // the cached entry without removing it, and taking it back shows that entry again.
  if (auto given = Find(givenTextures_, id)) return given;
  if (auto cached = Find(textures_, id)) return cached;
  auto file = ResolveConfined(resourcesRoot_, id, ImageExtensions);
  if (!file) return nullptr;
  // Pictures decode when first drawn: starting a game with many registered pictures then
  // costs a header read each. No decoder sees a file before its size is known from its
  // header. A picture that is too large or cannot be decoded is there all the same: it
  // draws as nothing, with one warning, and the game goes on.
  std::shared_ptr<Texture> texture;
  if (auto header = ReadPictureHeader(*file)) {
    const int w = header->width;
    const int h = header->height;
    if (!PictureWithinLimits(w, h)) {
      Warn("refused " + file->string() + ": " + std::to_string(w) + "x" + std::to_string(h) + " pixels is over the " +
           "limit of " + std::to_string(config::MaxPictureSide) + " pixels a side and " +
           std::to_string(config::MaxPicturePixels) + " in all; drawn as nothing");
    } else {
      texture = Texture::Deferred(file->string(), std::string(id), w, h, log_);
    }
  } else {
    Warn("cannot decode " + file->string() + ": not a PNG, JPEG, WebP or BMP picture with a readable header; " +
         "drawn as nothing");
  }
  // Reached with null in three cases: no readable header, a size over the limits, or a side below
  // 1, which Deferred refuses.
  if (!texture) texture = Texture::Solid(1, 1, Color::Clear());
  texture->path = std::string(id);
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
  // Probed once and kept with the cached clip; later loads of the id do not open the file for it
  // again.
  clip->lengthSeconds = ProbeClipLength(*file);
  clips_.emplace(std::string(id), clip);
  return clip;
}

void ResourceLoader::AddTextAsset(std::string id, std::string text) {
  auto asset = std::make_shared<TextAsset>();
  asset->name = id;
  // Text given in memory does not pass through ReadUtf8File, so it is repaired here to keep
  // TextAsset's text valid UTF-8.
  asset->text = text::RepairUtf8(text);
  givenTexts_[std::move(id)] = std::move(asset);
}

void ResourceLoader::AddTexture(std::string id, std::shared_ptr<Texture> texture) {
  // LoadSprite looks in its own cache first and would go on returning a sprite of the earlier
  // texture. Sprites already handed out keep the texture they hold.
  sprites_.erase(id);
  // A null texture takes back the given one, and the id finds its file again.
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

// Assets still held elsewhere live on through their shared pointers, but the next load of the same
// id makes a new object.
void ResourceLoader::UnloadAll() {
  textures_.clear();
  sprites_.clear();
  clips_.clear();
}

bool ResourceLoader::DataFileExists(std::string_view name) const {
  return ResolveConfined(dataRoot_, name, ExactName).has_value();
}

std::optional<fs::path> ResourceLoader::DataFilePath(std::string_view name) const {
  return ResolveConfined(dataRoot_, name, ExactName);
}

std::optional<std::string> ResourceLoader::ReadDataFile(std::string_view name) const {
  auto file = ResolveConfined(dataRoot_, name, ExactName);
  if (!file) return std::nullopt;
  auto text = ReadUtf8File(*file);
  // A missing file and an unreadable one both give nullopt; only the second is logged.
  if (!text) Warn("cannot read " + file->string());
  return text;
}

constexpr std::string_view TranslationExtension = ".po";

std::vector<std::string> ResourceLoader::TranslationNames() const {
  std::vector<std::string> names;
  for (const auto& given : givenTranslations_) names.push_back(given.first);
  std::error_code ec;
  if (!translationsRoot_.empty() && fs::is_directory(translationsRoot_, ec)) {
    // The error code overloads keep a folder that fails midway from throwing: the loop ends and
    // the names found so far are returned.
    for (fs::directory_iterator it(translationsRoot_, ec), end; !ec && it != end; it.increment(ec)) {
      const fs::path& file = it->path();
      if (file.extension() != TranslationExtension || !it->is_regular_file(ec)) continue;
      std::string name = file.stem().string();
      // Checked the way ReadTranslation resolves it, so a link leading out of the folder is not
      // listed as a name that then cannot be read.
      if (!name.empty() && ResolveConfined(translationsRoot_, name + std::string(TranslationExtension), ExactName)) {
        names.push_back(std::move(name));
      }
    }
  }
  std::sort(names.begin(), names.end());
  // unique removes only neighbours, so the sort must come first. A given "de" beside a de.po file
  // makes de, de, fr, which becomes de, fr.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::optional<std::string> ResourceLoader::ReadTranslation(std::string_view name) const {
  if (auto it = givenTranslations_.find(name); it != givenTranslations_.end()) return it->second;
  // ResolveConfined accepts subfolders, so without the '/' test "old/de" would read old/de.po, a
  // name TranslationNames does not list.
  if (name.empty() || name.find('/') != std::string_view::npos || translationsRoot_.empty()) return std::nullopt;
  auto file = ResolveConfined(translationsRoot_, std::string(name) + std::string(TranslationExtension), ExactName);
  if (!file) return std::nullopt;
  auto text = ReadUtf8File(*file);
  if (!text) Warn("cannot read " + file->string());
  return text;
}

void ResourceLoader::AddTranslation(std::string name, std::string text) { givenTranslations_[std::move(name)] = std::move(text); }

}  // namespace tv
