#include "engine/assets/picture_preloader.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/assets/texture.hpp"

namespace tv {

PicturePreloader::~PicturePreloader() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  for (Job& job : done_) SDL_FreeSurface(job.pixels);
}

void PicturePreloader::Request(const std::vector<std::shared_ptr<Texture>>& textures) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // The browser build has no threads: a picture is decoded where it is first drawn
  (void)textures;
  return;
#endif
  Collect();
  ++requests_;
  // Pictures decoded ahead for the request before the last one and never drawn go back
  // to their files (those of the last one are about to be drawn)
  std::erase_if(adopted_, [&](const Adopted& a) {
    if (a.request >= requests_ - 1) return false;
    auto t = a.texture.lock();
    if (t && t->rendererCopies == 0 && std::find(textures.begin(), textures.end(), t) == textures.end()) {
      t->DropPixels();
    }
    return true;
  });
  std::vector<Job> jobs;
  for (const std::shared_ptr<Texture>& t : textures) {
    if (!t || t->filePath().empty() || t->decoded() || t->rendererCopies > 0) continue;
    jobs.push_back(Job{t, t->filePath(), t->width(), t->height(), nullptr});
  }
  {
    std::lock_guard lock(mutex_);
    queue_.clear();
    for (Job& job : jobs) queue_.push_back(std::move(job));
    if (!worker_.joinable() && !queue_.empty()) {
      // The decoders' one-time set-up happens here, on the main thread, not in a race
      IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG | IMG_INIT_WEBP);
      worker_ = std::thread([this] { Work(); });
    }
  }
  wake_.notify_one();
}

int PicturePreloader::Collect() {
  std::vector<Job> finished;
  {
    std::lock_guard lock(mutex_);
    finished.swap(done_);
  }
  int handed = 0;
  for (Job& job : finished) {
    auto t = job.texture.lock();
    if (t && t->rendererCopies == 0 && t->AdoptPixels(job.pixels)) {
      adopted_.push_back({t, requests_});
      ++handed;
      ++decodedAhead_;
    } else {
      SDL_FreeSurface(job.pixels);
    }
  }
  return handed;
}

void PicturePreloader::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) {
      // SDL keeps a decoder's error message per thread; this thread is not one of SDL's
      SDL_TLSCleanup();
      return;
    }
    Job job = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    job.pixels = Texture::DecodeFile(job.file, job.width, job.height);
    lock.lock();
    if (job.pixels) done_.push_back(std::move(job));
  }
}

}  // namespace tv
