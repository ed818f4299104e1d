// Placeholder media of a new game, made here so nothing is copied from elsewhere: two
// backgrounds and a portrait drawn pixel by pixel, and a short tune synthesised as WAV.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <numbers>
#include <vector>

#include "app/new_game/new_game.hpp"
#include "engine/platform/file_read.hpp"

namespace tovalen::app {

namespace fs = std::filesystem;

namespace {

// Channels run from 0 to 1 with alpha kept apart; WritePicture clamps them when it stores the
// bytes.
struct Rgba {
  double r, g, b, a = 1;
};

Rgba Mix(Rgba x, Rgba y, double t) {
  // The clamp lets callers pass a gradient position outside its band: past either end the end
  // colour simply holds.
  t = std::clamp(t, 0.0, 1.0);
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// Soft-edged shapes: 1 inside, 0 outside, a ramp of `edge` pixels between
double Disc(double x, double y, double cx, double cy, double radius, double edge = 2) {
  // The ramp is centred on the radius. With radius 150 and edge 3, distance 148.5 gives 1, 150
  // gives 0.5 and 151.5 gives 0.
  return std::clamp((radius - std::hypot(x - cx, y - cy)) / edge + 0.5, 0.0, 1.0);
}
double Box(double x, double y, double x0, double y0, double x1, double y1) {
  // The right and bottom edges are excluded, so boxes that touch do not overlap.
  return (x >= x0 && x < x1 && y >= y0 && y < y1) ? 1 : 0;
}

// Draws a picture from a colour function of the pixel (top-left origin) and writes it as PNG
bool WritePicture(const fs::path& file, int width, int height, const std::function<Rgba(double, double)>& paint,
                  std::string* error) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    *error = "cannot make a picture: " + std::string(SDL_GetError());
    return false;
  }
  for (int y = 0; y < height; ++y) {
    // Rows are stepped by pitch, as SDL may pad them beyond width * 4 bytes.
    auto* row = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < width; ++x) {
      // Sampled at the pixel's centre, so the first pixel is (0.5, 0.5).
      Rgba c = paint(x + 0.5, y + 0.5);
      auto byte = [](double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
      row[x * 4 + 0] = byte(c.r);
      row[x * 4 + 1] = byte(c.g);
      row[x * 4 + 2] = byte(c.b);
      row[x * 4 + 3] = byte(c.a);
    }
  }
  bool ok = IMG_SavePNG(surface, tv::PathUtf8(file).c_str()) == 0;
  if (!ok) *error = "cannot write " + tv::PathUtf8(file) + ": " + SDL_GetError();
  SDL_FreeSurface(surface);
  return ok;
}

// A room in the morning: warm wall, a bright window, a wooden floor
Rgba Home(double x, double y) {
  // These must match the size WriteNewGamePictures asks for, since the paint function is not told
  // it. The same holds for Street.
  const double w = 1920, h = 1080;
  Rgba c = Mix({0.96, 0.86, 0.74}, {0.90, 0.74, 0.60}, y / h);
  double window = Box(x, y, w * 0.56, h * 0.14, w * 0.86, h * 0.62);
  if (window > 0) {
    c = Mix({0.98, 0.97, 0.88}, {0.72, 0.86, 0.96}, (y - h * 0.14) / (h * 0.48));
    // Two bars 16 pixels wide cross at the window's middle: 0.71 lies halfway between 0.56 and
    // 0.86, 0.38 halfway between 0.14 and 0.62.
    bool frame = std::fabs(x - w * 0.71) < 8 || std::fabs(y - h * 0.38) < 8;
    if (frame) c = {0.55, 0.40, 0.30};
  }
  if (y > h * 0.74) c = Mix({0.66, 0.46, 0.32}, {0.50, 0.34, 0.24}, (y - h * 0.74) / (h * 0.26));
  // A darker seam 4 pixels wide every 240 pixels splits the floor into planks.
  if (y > h * 0.74 && std::fmod(x, 240) < 4) c = Mix(c, {0.35, 0.24, 0.17}, 0.6);
  return c;
}

// A riverside path: sky, far hills, the river, a path and two round trees
Rgba Street(double x, double y) {
  const double w = 1920, h = 1080;
  // Layers are painted from far to near, each covering what lies below its top edge, so their
  // order matters.
  Rgba c = Mix({0.62, 0.80, 0.95}, {0.93, 0.95, 0.92}, y / (h * 0.5));
  // The two waves move the skyline by at most 65 pixels, between about 432 and 562. The river
  // starts at 594, so hills fill the whole gap and no sky shows under them.
  double hills = h * 0.46 - 40 * std::sin(x / 260.0) - 25 * std::sin(x / 97.0);
  if (y > hills) c = Mix({0.52, 0.68, 0.55}, {0.40, 0.58, 0.45}, (y - hills) / 120);
  if (y > h * 0.55) c = Mix({0.42, 0.62, 0.80}, {0.30, 0.50, 0.72}, (y - h * 0.55) / (h * 0.15));
  // Adding y * 3 slants the glints: each row down shifts them 3 pixels left. The path is painted
  // later and covers those that reach it.
  if (y > h * 0.55 && std::fmod(x + y * 3, 180) < 3) c = Mix(c, {0.9, 0.95, 1.0}, 0.5);
  if (y > h * 0.70) c = Mix({0.83, 0.76, 0.62}, {0.74, 0.66, 0.52}, (y - h * 0.70) / (h * 0.30));
  for (double tx : {w * 0.16, w * 0.84}) {
    double trunk = Box(x, y, tx - 18, h * 0.42, tx + 18, h * 0.74);
    c = Mix(c, {0.45, 0.32, 0.22}, trunk);
    // The crown is centred at y = 388.8 and reaches down to about 539, over the trunk's top at
    // 453.6, so it must come after the trunk.
    c = Mix(c, {0.36, 0.58, 0.36}, Disc(x, y, tx, h * 0.36, 150, 3));
  }
  return c;
}

// A standing figure on a transparent ground: hair, face, a coat
Rgba Portrait(double x, double y) {
  const double cx = 350;
  // Starts fully transparent; Mix blends alpha too, so each shape brings its own opacity.
  Rgba c{0, 0, 0, 0};
  // The coat widens downwards from 120 pixels either side of the centre to about 305 at y = 1000,
  // which stays within the 700-pixel width.
  double coat = (y > 470 && std::fabs(x - cx) < 120 + (y - 470) * 0.35) ? 1 : 0;
  c = Mix(c, {0.36, 0.52, 0.78, 1}, coat);
  c = Mix(c, {0.98, 0.97, 0.95, 1}, (y > 470 && std::fabs(x - cx) < 30 + (y - 470) * 0.05 && y < 700) ? 1 : 0);
  c = Mix(c, {0.27, 0.20, 0.18, 1}, Disc(x, y, cx, 300, 165, 3));
  c = Mix(c, {0.99, 0.88, 0.78, 1}, Disc(x, y, cx, 330, 130, 3));
  // The fringe is painted over the face, and multiplying by the hair's disc trims the box to the
  // outline of the head.
  c = Mix(c, {0.27, 0.20, 0.18, 1}, Box(x, y, cx - 150, 190, cx + 150, 260) * Disc(x, y, cx, 300, 165, 3));
  for (double ex : {cx - 48, cx + 48}) c = Mix(c, {0.20, 0.16, 0.15, 1}, Disc(x, y, ex, 345, 11, 2));
  // Dropping the part above y = 405 leaves the lower half of the disc as a smile.
  c = Mix(c, {0.93, 0.55, 0.50, 1}, Disc(x, y, cx, 405, 18, 2) * (y > 405 ? 1 : 0));
  return c;
}

void Put16(std::vector<char>& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::vector<char>& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

// The Backgrounds and Portraits folders must already exist, as saving a PNG does not create them.
// The first failure skips the remaining pictures, and those already written stay.
bool WriteNewGamePictures(const fs::path& resources, std::string* error) {
  return WritePicture(resources / "Backgrounds" / "home.png", 1920, 1080, Home, error) &&
         WritePicture(resources / "Backgrounds" / "street.png", 1920, 1080, Street, error) &&
         WritePicture(resources / "Portraits" / "xiaoyu.png", 700, 1000, Portrait, error);
}

// Four bars of a pentatonic tune over a soft drone, 16-bit mono, that loops without a click
bool WriteNewGameSound(const fs::path& file, std::string* error) {
  constexpr int Rate = 22050;
  constexpr double Beat = 0.5;
  const double notes[] = {523.25, 587.33, 659.25, 783.99, 659.25, 587.33, 523.25, 440.00,
                          392.00, 440.00, 523.25, 587.33, 523.25, 440.00, 392.00, 261.63};
  // 16 notes * 0.5 s * 22050 = 176400 samples, or 8 seconds.
  const int samples = static_cast<int>(std::size(notes) * Beat * Rate);
  std::vector<char> data;
  data.reserve(static_cast<std::size_t>(samples) * 2);
  const double tau = 2 * std::numbers::pi;
  for (int i = 0; i < samples; ++i) {
    double t = static_cast<double>(i) / Rate;
    // The last sample lies just under 8 s and gives 15, so the index stays inside the 16 notes.
    int n = static_cast<int>(t / Beat);
    double local = t - n * Beat;
    // Each note rises over 20 ms, which avoids a hard start, and fades to about 8% by the end of
    // its beat.
    double envelope = std::min(local / 0.02, 1.0) * std::exp(-local * 5);
    double tone = std::sin(tau * notes[n] * t) + 0.3 * std::sin(tau * 2 * notes[n] * t);
    double drone = 0.25 * std::sin(tau * 130.81 * t);
    // The tone peaks at no more than 1.3 and the drone at 0.25, so the sum stays below 0.44 and
    // the clamp leaves it unchanged. Raising the levels uses up that room.
    double v = 0.28 * (envelope * tone + drone);
    // Going through int16 first keeps a negative sample's two's complement bits: -1 is stored as
    // FF FF.
    Put16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767))));
  }
  std::vector<char> wav;
  wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
  // Counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the data
  // chunk's header, then the samples.
  Put32(wav, static_cast<std::uint32_t>(36 + data.size()));
  wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(wav, 16);
  Put16(wav, 1);  // PCM
  Put16(wav, 1);  // mono
  Put32(wav, Rate);
  // Bytes per second, then bytes per sample frame, then bits per sample; all three follow from
  // 16-bit mono and must change with it.
  Put32(wav, Rate * 2);
  Put16(wav, 2);
  Put16(wav, 16);
  wav.insert(wav.end(), {'d', 'a', 't', 'a'});
  Put32(wav, static_cast<std::uint32_t>(data.size()));
  wav.insert(wav.end(), data.begin(), data.end());
  std::ofstream out(file, std::ios::binary);
  out.write(wav.data(), static_cast<std::streamsize>(wav.size()));
  if (!out) {
    *error = "cannot write " + tv::PathUtf8(file);
    return false;
  }
  return true;
}

}  // namespace tovalen::app
