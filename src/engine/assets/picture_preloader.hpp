// Pictures decoded ahead on a worker thread, so showing them later costs the frame an
// upload, not a decode: the game asks for the pictures the next line will show.
//
//   loader.preloader.Request({background->texture, portrait->texture});   // main thread
//   loader.preloader.Collect();   // main thread, before the frame that may draw them
//
// Only file textures without pixels and without a renderer copy are decoded. A request
// replaces the previous one: its pictures not started yet are dropped, and those
// decoded ahead for the request before it and never drawn give their pixels back
// (Texture::DropPixels), so at most two requests' pictures are held. Collect hands finished pictures to their
// textures; one the main thread decoded meanwhile keeps its own. The worker starts at
// the first request and stops with the preloader.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace tv {

class Texture;

class PicturePreloader {
 public:
  PicturePreloader() = default;
  ~PicturePreloader();
  PicturePreloader(const PicturePreloader&) = delete;
  PicturePreloader& operator=(const PicturePreloader&) = delete;

  void Request(const std::vector<std::shared_ptr<Texture>>& textures);
  // Number of pictures handed over
  int Collect();

  // Statistics
  int decodedAhead() const { return decodedAhead_; }

 private:
  struct Job {
    std::weak_ptr<Texture> texture;
    std::string file;
    int width = 0, height = 0;
    SDL_Surface* pixels = nullptr;
  };
  void Work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread worker_;
  bool stopping_ = false;
  std::deque<Job> queue_;  // waiting for the worker
  std::vector<Job> done_;  // decoded, for Collect
  struct Adopted {
    std::weak_ptr<Texture> texture;
    int request = 0;  // the request it was decoded for
  };
  std::vector<Adopted> adopted_;
  int requests_ = 0;
  int decodedAhead_ = 0;
};

}  // namespace tv
