/*
 * Mixes any number of voices, each a sound reader with a level and a fade envelope, into 16-bit
 * samples. Mix pulls frames from each voice, sums them as floats and adds the sum to what the
 * output already holds. Voices that end or are removed leave their readers in a retired list until
 * TakeRetired hands them over, so the readers are not destroyed during mixing.
 */
#include "engine/backend/sdl/audio/mix_core.hpp"

#include <algorithm>
#include <cmath>

#include "engine/config.hpp"

namespace tv {
namespace {

float Clamp01(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }  // NaN reads as 0

}  // namespace

MixCore::Voice* MixCore::Find(std::uint64_t id) {
  for (Voice& v : voices_) {
    if (v.id == id) return &v;
  }
  return nullptr;
}

const MixCore::Voice* MixCore::Find(std::uint64_t id) const { return const_cast<MixCore*>(this)->Find(id); }

void MixCore::Add(std::uint64_t id, std::unique_ptr<SoundReader> reader, float level, float fadeSeconds) {
  Voice v;
  v.id = id;
  v.reader = std::move(reader);
  // Both start equal, so a new voice does not ramp up to its level; only later SetLevel calls
  // ramp.
  v.level = v.shown = Clamp01(level);
  if (fadeSeconds > 0) {
    v.envelope = 0;
    // The envelope's change per frame: 0.5 s at 48000 Hz gives 1/24000, reaching 1 after 24000
    // frames.
    v.envelopeStep = 1.0f / (fadeSeconds * static_cast<float>(spec_.rate));
  }
  voices_.push_back(std::move(v));
}

void MixCore::SetLevel(std::uint64_t id, float level) {
  if (Voice* v = Find(id)) v->level = Clamp01(level);
}

void MixCore::FadeOut(std::uint64_t id, float seconds) {
  Voice* v = Find(id);
  if (!v) return;
  // Written as a negation so that NaN also cuts at once. A voice whose envelope is still 0 has
  // nothing to fade.
  if (!(seconds > 0) || v->envelope <= 0) {
    Remove(id);
    return;
  }
  v->ending = true;
  // Scaled from the present envelope, so a voice caught halfway through its fade-in goes from 0.5
  // to 0 over the full time without a jump.
  v->envelopeStep = -v->envelope / (seconds * static_cast<float>(spec_.rate));
}

void MixCore::Retire(std::size_t index) {
  retired_.push_back(std::move(voices_[index].reader));
  voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
}

void MixCore::Remove(std::uint64_t id) {
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    if (voices_[i].id == id) {
      Retire(i);
      return;
    }
  }
}

void MixCore::RemoveAll() {
  while (!voices_.empty()) Retire(voices_.size() - 1);
}

bool MixCore::Sounding(std::uint64_t id) const { return Find(id) != nullptr; }

float MixCore::Level(std::uint64_t id) const {
  const Voice* v = Find(id);
  // Real levels lie in 0 to 1, so -1 marks an unknown id.
  return v ? v->level : -1;
}

float MixCore::Gain(std::uint64_t id) const {
  const Voice* v = Find(id);
  return v ? v->shown * v->envelope : 0;
}

std::vector<std::unique_ptr<SoundReader>> MixCore::TakeRetired() {
  std::vector<std::unique_ptr<SoundReader>> out;
  out.swap(retired_);
  return out;
}

bool MixCore::MixVoice(Voice& v, std::size_t frames) {
  const auto channels = static_cast<std::size_t>(spec_.channels);
  read_.resize(frames * channels);
  const std::size_t got = v.reader->Read(read_.data(), frames);
  const float ramp = 1.0f / (static_cast<float>(config::LevelRampSeconds) * static_cast<float>(spec_.rate));
  for (std::size_t f = 0; f < got; ++f) {
    // The shown level moves a small step per frame towards the wanted one, and min and max stop it
    // from overshooting.
    if (v.shown != v.level) v.shown = v.shown < v.level ? std::min(v.level, v.shown + ramp) : std::max(v.level, v.shown - ramp);
    if (v.envelopeStep != 0) {
      v.envelope = std::clamp(v.envelope + v.envelopeStep, 0.0f, 1.0f);
      if (v.envelope == 1 || v.envelope == 0) v.envelopeStep = 0;
    }
    const float gain = v.shown * v.envelope / 32768.0f;
    for (std::size_t c = 0; c < channels; ++c) sum_[f * channels + c] += static_cast<float>(read_[f * channels + c]) * gain;
  }
  if (v.ending && v.envelope <= 0) return false;
  // A short read means the sound has ended; the frames it did give are already in the sum.
  return got == frames;
}

void MixCore::Mix(std::int16_t* out, std::size_t frames) {
  const auto channels = static_cast<std::size_t>(spec_.channels);
  sum_.assign(frames * channels, 0.0f);
  for (std::size_t i = 0; i < voices_.size();) {
    if (MixVoice(voices_[i], frames)) {
      ++i;
    } else {
      // The next voice slides into this index, so i stays where it is.
      Retire(i);
    }
  }
  for (std::size_t i = 0; i < frames * channels; ++i) {
    // Clamping waits until everything is added: 20000 + 20000 - 15000 comes out as 25000, while
    // 40000 alone would be held at 32767.
    float v = static_cast<float>(out[i]) + sum_[i] * 32768.0f;
    out[i] = static_cast<std::int16_t>(std::lrint(std::clamp(v, -32768.0f, 32767.0f)));
  }
}

}  // namespace tv
