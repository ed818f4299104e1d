// Stage operations whose subsystem is not built yet. Each body does nothing and returns
// a neutral value, so that playback's order of calls is fixed and the game links; the
// stage builders move them into their own files here as they write them.
#include "engine/ui/image.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

// Backgrounds
void TovalenRovuvuDE::PrepareBackgrounds() {
  // Not built yet: load the registry's pictures into backgroundCache by path and by id
}
void TovalenRovuvuDE::ShowBackground(const std::string& backgroundId) {
  // Not built yet: show the resolved picture, or a flat colour from the id, on backgroundImage
}
std::shared_ptr<tv::Sprite> TovalenRovuvuDE::ResolveBackgroundSprite(const std::string& backgroundId) {
  // Not built yet: exact id, keyword guess, registry keywords
  return nullptr;
}
std::string TovalenRovuvuDE::GuessBackgroundResourcePath(const std::string& id) {
  // Not built yet: map a descriptive id onto one of the twelve stock backgrounds
  return "Backgrounds/01_cafe_interior";
}
bool TovalenRovuvuDE::KeywordMatch(const std::string& id, const std::string& keywordText) {
  // Not built yet: whether the id contains any piece of the keyword list
  return false;
}
bool TovalenRovuvuDE::ContainsAny(const std::string& id, const std::vector<std::string>& keys) {
  // Not built yet: whether the id contains any of the keys
  return false;
}
tv::Color TovalenRovuvuDE::ColorFromString(const std::string& seed, float a) {
  // Not built yet: a stable colour derived from the seed text
  return tv::Color{0.5f, 0.5f, 0.5f, a};
}

// Portraits
void TovalenRovuvuDE::PreparePortraits() {
  // Not built yet: load the registry's portraits into portraitCache
}
void TovalenRovuvuDE::ShowCharacter(const std::string& speakerId, const std::string& position,
                                    const std::string& expression) {
  // Not built yet: show the speaker's portrait in the slot the position word picks
}
void TovalenRovuvuDE::ClearCharacters() {
  // Not built yet: empty and hide the three portrait slots
}
void TovalenRovuvuDE::ClearPortrait(tv::Image* img) {
  // Not built yet: empty and hide one portrait slot
}

// Audio channels
void TovalenRovuvuDE::EnsureAudioSources() {
  // Not built yet: create the music, ambience and effect channels when missing
}
void TovalenRovuvuDE::PrepareAudio() {
  // Not built yet: ensure the channels and register the audio entries in audioCache
}
std::shared_ptr<tv::AudioClip> TovalenRovuvuDE::GetAudioClip(const std::string& id) {
  // Not built yet: registry, then "Audio/" + id from the resources
  return nullptr;
}
void TovalenRovuvuDE::PlayBgm(const std::string& id) {
  // Not built yet: start the music by id and remember currentBgmId
}
void TovalenRovuvuDE::StopBgm() {
  // Not built yet: stop the music and clear currentBgmId
}
void TovalenRovuvuDE::PlayAmbience(const std::string& id) {
  // Not built yet: start the ambience by id and remember currentAmbId
}
void TovalenRovuvuDE::StopAmbience() {
  // Not built yet: stop the ambience and clear currentAmbId
}
void TovalenRovuvuDE::PlaySfx(const std::string& id) {
  // Not built yet: play the effect once on the effect channel
}

// Scene music rules
void TovalenRovuvuDE::ApplySceneMusicForBackground(const std::string& backgroundId) {
  // Not built yet: the first matching rule starts its music and ambience
}

// Gallery
void TovalenRovuvuDE::OpenCgGallery() {
  // Not built yet: ensure the gallery UI and show the current illustration
}
void TovalenRovuvuDE::CloseCgGallery() {
  // Not built yet: hide the gallery root
}
void TovalenRovuvuDE::PrevCg() {
  // Not built yet: previous illustration, wrapping around
}
void TovalenRovuvuDE::NextCg() {
  // Not built yet: next illustration, wrapping around
}
void TovalenRovuvuDE::RefreshGalleryView() {
  // Not built yet: picture, title and page counter of galleryIndex
}
void TovalenRovuvuDE::EnsureGalleryUI() {
  // Not built yet: find the gallery panel or build it with the kit
}
void TovalenRovuvuDE::EnsureGalleryMenuButton() {
  // Not built yet: make "Button_CG_Menu" from the menu's load button when missing
}
void TovalenRovuvuDE::AddOrUpdateCgEntry(const std::string& cgId, const std::string& title,
                                         const std::string& resourcePath) {
  // Not built yet: add or update a gallery row and its background row
}
void TovalenRovuvuDE::EnsureDefaultCgData() {
  // Not built yet: the twenty built-in gallery rows
}

}  // namespace tovalen
