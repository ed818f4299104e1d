// Engine tunables, in one place.
//
//   #include "engine/config.hpp"
//   engine.Step(tv::config::FrameStep);
//
// Values are compile-time constants; nothing here changes at run time.
#pragma once

#include <cstddef>

namespace tv::config {

// Fixed frame step of the headless runtime and of `tovalen run`, in seconds
inline constexpr double FrameStep = 1.0 / 60.0;

// Longest real frame the SDL loop feeds into one Step; longer stalls are cut so that
// timed routines never jump by seconds after a debugger stop or a suspended window
inline constexpr double MaxFrameDelta = 0.25;

// A timed wait resumes in the first frame whose clock is within this of its deadline;
// absorbs float rounding of intervals such as 0.025 s summed over many waits
inline constexpr double WaitTolerance = 1e-4;

// Glyph atlas: the largest page's side in pixels, the first page's (pages double as
// glyphs come, so a screen of a few labels needs no 16 MB page), and the budget in pages
// of the largest size before the atlas starts over
inline constexpr int GlyphAtlasSize = 2048;
inline constexpr int GlyphAtlasFirstPageSize = 256;
inline constexpr int GlyphAtlasMaxPages = 8;

// Decoded media kept for reuse, in bytes: the renderer's copies of pictures (whole and
// pre-scaled) and decoded sound clips together (engine/assets/memory_budget.hpp). About
// fifteen window-sized copies of full-HD pictures (six whole ones), or fewer beside a few
// minutes of decoded music, within what a phone grants one app; past it the least recently
// used go first (decoded again from their files when needed again), never a picture on
// screen or a clip playing. The next lines' pictures decode ahead on a worker, so a smaller
// budget costs decodes, not frames (96 MB before: the same line-change frames, 36 MB more)
inline constexpr std::size_t MediaCacheBytes = 56u << 20;
// What a scene's "mediaMemoryMB" may ask for, in MB
inline constexpr int MinMediaMemoryMB = 16;
inline constexpr int MaxMediaMemoryMB = 4096;
// A sound decoded whole (an effect, or a file only SDL_mixer reads) takes at most this many
// bytes at the device's format, about three minutes of 44.1 kHz stereo; music, ambience and
// voice stream from their files in a few kilobytes whatever their length
inline constexpr std::size_t MaxDecodedClipBytes = 32u << 20;
// Sample rates a sound file may claim (outside: a damaged or hostile header)
inline constexpr int MinSoundRate = 4000;
inline constexpr int MaxSoundRate = 384000;
// A sound's level changed while it plays moves there over this time, without a click
inline constexpr double LevelRampSeconds = 0.01;

// Entries kept in the in-memory log (older ones are dropped)
inline constexpr int LogCapacity = 10000;

// Outside input is bounded before anything is allocated for it.
// Deepest nesting of arrays and objects a JSON reader accepts (a scene is about 30 deep)
inline constexpr int MaxJsonDepth = 256;
// Deepest element tree a scene may build (each level is two JSON levels)
inline constexpr int MaxElementDepth = 100;
// Largest picture: a side no renderer of a phone refuses, and a pixel budget that keeps
// one decoded picture at 64 MB
inline constexpr int MaxPictureSide = 8192;
inline constexpr long long MaxPicturePixels = 4096LL * 4096LL;

}  // namespace tv::config
