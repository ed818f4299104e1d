// Pictures decoded ahead on a worker thread, so showing them later costs the frame an
// upload, not a decode: the game asks for the pictures that may be shown next.
//
//   loader.preloader.Request({background->texture, portrait->texture});   // main thread
//   loader.preloader.Collect();   // main thread, before the frame that may draw them
//
// Only file textures without pixels and without a renderer copy are decoded, in the
// order given (most likely first) while the pixels held ahead fit their share of the
// memory budget (a third of it; engine/assets/memory_budget.hpp), where they count until
// they are drawn or given back. A request replaces the previous one: its pictures not
// started yet are dropped, and those decoded ahead for an earlier request, never drawn
// and not asked for again give their pixels back (Texture::DropPixels). Collect hands
// finished pictures to their textures; one the main thread decoded meanwhile keeps its
// own. The worker starts at the first request and stops with the preloader.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/memory_budget.hpp"

struct SDL_Surface;

namespace tv {

class Texture;

class PicturePreloader {
 public:
  explicit PicturePreloader(MemoryBudget& budget = MemoryBudget::Media()) : budget_(budget) {}
  ~PicturePreloader();
  PicturePreloader(const PicturePreloader&) = delete;
  PicturePreloader& operator=(const PicturePreloader&) = delete;

  void Request(const std::vector<std::shared_ptr<Texture>>& textures);
  // Number of pictures handed over
  int Collect();

  // Statistics
  int decodedAhead() const { return decodedAhead_; }
  std::size_t bytesAhead() const { return counted_; }  // counted in the budget now

 private:
  struct Job {
    std::weak_ptr<Texture> texture;
    std::string file;
    int width = 0, height = 0;
    SDL_Surface* pixels = nullptr;
  };
  void Work();
  // Pixels decoded ahead and not drawn yet, plus those being decoded
  std::size_t HeldBytes();

  std::mutex mutex_;
  MemoryBudget& budget_;
  std::size_t counted_ = 0;  // bytes this preloader counts in the budget
  std::condition_variable wake_;
  std::thread worker_;
  bool stopping_ = false;
  std::deque<Job> queue_;  // waiting for the worker
  std::size_t workingBytes_ = 0;  // the job the worker decodes now
  std::vector<Job> done_;  // decoded, for Collect
  struct Adopted {
    std::weak_ptr<Texture> texture;
    int request = 0;  // the last request that asked for it
  };
  std::vector<Adopted> adopted_;
  int requests_ = 0;
  int decodedAhead_ = 0;
};

}  // namespace tv
