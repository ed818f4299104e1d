// The flat colour a background id shows when it resolves to no picture: a stable hue
// from a string hash, at low saturation and value so that text stays readable over it.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/text/utf8.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

namespace {

// hash = hash * 31 + unit over the UTF-16 code units, wrapping like a signed 32-bit int
std::int32_t Utf16Hash(std::string_view s) {
  std::uint32_t hash = 0;
  auto mix = [&hash](std::uint32_t unit) { hash = hash * 31u + unit; };
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = tv::text::DecodeNext(s, i);
    if (cp > 0xFFFF) {
      cp -= 0x10000;
      mix(0xD800u + (static_cast<std::uint32_t>(cp) >> 10));
      mix(0xDC00u + (static_cast<std::uint32_t>(cp) & 0x3FFu));
    } else {
      mix(static_cast<std::uint32_t>(cp));
    }
  }
  return static_cast<std::int32_t>(hash);
}

// Six-sector HSV to RGB; h in [0, 1)
tv::Color HsvToRgb(float h, float s, float v, float a) {
  float h6 = h * 6.0f;
  int sector = static_cast<int>(std::floor(h6));
  float f = h6 - static_cast<float>(sector);
  float p = v * (1.0f - s);
  float q = v * (1.0f - s * f);
  float t = v * (1.0f - s * (1.0f - f));
  switch (((sector % 6) + 6) % 6) {
    case 0: return {v, t, p, a};
    case 1: return {q, v, p, a};
    case 2: return {p, v, t, a};
    case 3: return {p, q, v, a};
    case 4: return {t, p, v, a};
    default: return {v, p, q, a};
  }
}

}  // namespace

tv::Color TovalenRovuvuDE::ColorFromString(const std::string& seed, float a) {
  // The remainder keeps the hash's sign and is below 360 in size, so abs cannot overflow
  int degrees = std::abs(Utf16Hash(seed) % 360);
  float hue = static_cast<float>(degrees) / 360.0f;
  return HsvToRgb(hue, 0.28f, 0.48f, a);
}

}  // namespace tovalen
