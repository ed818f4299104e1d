// The resource loader: text files, textures, pictures and audio clips by id inside the
// resources root, plain files of the read-only data folder, and the game's translation
// files (<name>.po in the translations folder).
// Usage (compiled in tests/usage_snippets_test.cpp):
//   tv::ResourceLoader loader(&engine.log);
//   loader.SetResourcesRoot("content/resources");
//   auto pic = loader.LoadSprite("Backgrounds/01_cafe_interior");   // .png, .jpg, ...
//
// Ids are '/'-separated paths relative to the root, without extension. An id that is
// empty, absolute, has empty, "." or ".." segments, backslashes, NUL bytes or a drive
// letter, or that resolves (through symlinks) outside its root finds nothing: the call
// returns null / false / nullopt and never throws. Textures, pictures and clips are
// cached by id (the same id gives the same pointer); misses are not cached, so a file
// that appears later is found. Texts given with AddTextAsset win over files.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/audio_clip.hpp"
#include "engine/assets/picture_preloader.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/assets/text_asset.hpp"
#include "engine/assets/texture.hpp"

namespace tv {

class Log;

class ResourceLoader {
 public:
  // Pictures decoded ahead on a worker thread (picture_preloader.hpp)
  PicturePreloader preloader;

  explicit ResourceLoader(Log* log = nullptr) : log_(log) {}

  // Roots (an unset root finds nothing)
  void SetResourcesRoot(const std::filesystem::path& root);
  void SetDataRoot(const std::filesystem::path& root);
  const std::filesystem::path& resourcesRoot() const { return resourcesRoot_; }
  const std::filesystem::path& dataRoot() const { return dataRoot_; }

  // Resources
  // Probes .txt .json .md .csv .xml .bytes, then the exact name
  std::shared_ptr<TextAsset> LoadText(std::string_view id);
  // The file LoadText reads for an id (texts given in memory have none)
  std::optional<std::filesystem::path> TextFilePath(std::string_view id) const;
  // Probes .png .jpg .jpeg .webp .bmp; decoded to ARGB8888 (Texture::Format). A file that is larger than
  // config::MaxPictureSide / MaxPicturePixels (checked from its header before anything is
  // allocated) or cannot be decoded gives a transparent 1x1 texture and one warning.
  std::shared_ptr<Texture> LoadTexture(std::string_view id);
  // The file LoadTexture reads for an id
  std::optional<std::filesystem::path> ImageFilePath(std::string_view id) const;
  // The whole texture, pivot at the centre, 100 pixels per unit, named by the id
  std::shared_ptr<Sprite> LoadSprite(std::string_view id);
  // Probes .ogg .wav .mp3 .flac
  std::shared_ptr<AudioClip> LoadAudioClip(std::string_view id);

  // Resources given in memory (with the scene, or by tests); they win over files
  void AddTextAsset(std::string id, std::string text);
  void AddTexture(std::string id, std::shared_ptr<Texture> texture);
  void AddAudioClip(std::string id, std::shared_ptr<AudioClip> clip);
  // Drops the caches (not the resources given in memory)
  void UnloadAll();

  // Read-only data folder
  bool DataFileExists(std::string_view name) const;
  // UTF-8 text (invalid bytes repaired, a leading byte order mark dropped); nullopt when
  // missing or unreadable
  std::optional<std::string> ReadDataFile(std::string_view name) const;
  std::optional<std::filesystem::path> DataFilePath(std::string_view name) const;

  // Translations: the names of the folder's .po files (without the extension, sorted;
  // given ones too), and one's text. A name with a path separator, a dot segment or a
  // NUL finds nothing
  void SetTranslationsRoot(const std::filesystem::path& root) { translationsRoot_ = root; }
  std::vector<std::string> TranslationNames() const;
  std::optional<std::string> ReadTranslation(std::string_view name) const;
  void AddTranslation(std::string name, std::string text);

 private:
  void Warn(const std::string& text) const;

  Log* log_;
  std::filesystem::path resourcesRoot_;
  std::filesystem::path dataRoot_;
  std::filesystem::path translationsRoot_;
  std::map<std::string, std::string, std::less<>> givenTranslations_;
  std::map<std::string, std::shared_ptr<TextAsset>, std::less<>> givenTexts_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> givenTextures_;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> givenClips_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
};

}  // namespace tv
