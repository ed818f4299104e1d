#include "engine/assets/picture_preloader.hpp"
#include "engine/assets/sdl_threads.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/assets/texture.hpp"
#include "engine/platform/platform.hpp"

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
  budget_.Remove(counted_);
}

namespace {

std::size_t PixelBytes(int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4; }

}  // namespace

std::size_t PicturePreloader::HeldBytes() {
  std::size_t held = 0;
  for (const Adopted& a : adopted_) {
    auto t = a.texture.lock();
    if (t && t->decoded() && t->rendererCopies == 0) held += PixelBytes(t->width(), t->height());
  }
  std::lock_guard lock(mutex_);
  held += workingBytes_;
  for (const Job& job : queue_) held += PixelBytes(job.width, job.height);
  for (const Job& job : done_) held += PixelBytes(job.width, job.height);
  return held;
}

void PicturePreloader::Request(const std::vector<std::shared_ptr<Texture>>& textures) {
  // Without worker threads a picture is decoded where it is first drawn
  if (!platform::HasWorkerThreads()) return;
  Collect();
  ++requests_;
  // Pictures decoded ahead and asked for again stay for this request; those of an
  // earlier one than the last, never drawn, go back to their files (those of the last
  // one are about to be drawn)
  std::erase_if(adopted_, [&](Adopted& a) {
    auto t = a.texture.lock();
    if (!t || !t->decoded() || t->rendererCopies > 0) return true;  // drawn, or gone
    if (std::find(textures.begin(), textures.end(), t) != textures.end()) {
      a.request = requests_;
      return false;
    }
    if (a.request >= requests_ - 1) return false;
    t->DropPixels();
    return true;
  });
  {
    std::lock_guard lock(mutex_);
    queue_.clear();
  }
  // Room in the budget for what is held now and each new picture in turn, most likely first
  budget_.Remove(counted_);
  std::size_t held = HeldBytes();
  const std::size_t share = budget_.limit() / 3;
  std::vector<Job> jobs;
  for (const std::shared_ptr<Texture>& t : textures) {
    if (!t || t->filePath().empty() || t->decoded() || t->rendererCopies > 0) continue;
    if (std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.texture.lock() == t; })) continue;
    std::size_t bytes = PixelBytes(t->width(), t->height());
    if (held + bytes > share || !budget_.MakeRoom(held + bytes)) continue;
    held += bytes;
    jobs.push_back(Job{t, t->filePath(), t->width(), t->height(), nullptr});
  }
  counted_ = held;
  budget_.Add(counted_);
  {
    std::lock_guard lock(mutex_);
    for (Job& job : jobs) queue_.push_back(std::move(job));
    if (!worker_.joinable() && !queue_.empty()) {
      // The decoders' one-time set-up happens here, on the main thread, not in a race
      IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG | IMG_INIT_WEBP);
      SettleSdlCpuFeatures();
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
  CheckSdlCpuFeaturesSettled("the picture preloader's worker");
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
    workingBytes_ = PixelBytes(job.width, job.height);
    lock.unlock();
    job.pixels = Texture::DecodeFile(job.file, job.width, job.height);
    lock.lock();
    workingBytes_ = 0;
    if (job.pixels) done_.push_back(std::move(job));
  }
}

}  // namespace tv
