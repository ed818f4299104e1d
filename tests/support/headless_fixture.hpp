// Test fixture that owns a headless engine: a HeadlessMixer always, a ResourceLoader
// rooted at a fresh temporary folder on request, and frame stepping.
//
//   class StoryTest : public tv::testing::EngineFixture {};
//   TEST_F(StoryTest, Types) { UseResources(); WriteResource("a.txt", "x"); Step(3); }
//
// Frames follow the frame rule through a tv::FrameDriver (engine/backend/frame_driver.hpp):
// StepFrame opens the frame, gives it its input (through frames.feed() or engine.input
// directly), then closes it (touches, Engine::Step, the mixer). Step(n) is n frames of
// tv::config::FrameStep without input.
// The engine is destroyed in TearDown, while members of a derived fixture (which
// components may write to from OnDisable/OnDestroy) still exist; the mixer and the
// loader outlive it. A derived TearDown should call EngineFixture::TearDown() last.
// The temporary folder is removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/resource_loader.hpp"
#include "engine/backend/frame_driver.hpp"
#include "engine/backend/headless/headless_mixer.hpp"
#include "engine/config.hpp"
#include "engine/core/engine.hpp"

namespace tv::testing {

class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture() {
    engine.mixer = &mixer;
    engine.log.echoToStderr = false;
  }

  void TearDown() override { engineOwned_.reset(); }

  ~EngineFixture() override {
    engineOwned_.reset();
    if (!tempDir_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(tempDir_, ec);
    }
  }

  // Frames
  void StepFrame(const std::function<void(tv::Input&)>& events, double seconds = tv::config::FrameStep) {
    frames.Open();
    if (events) events(engine.input);
    frames.Close(seconds);
  }
  void Step(int count = 1) {
    for (int i = 0; i < count; ++i) StepFrame({});
  }
  // Steps until the predicate holds (checked before each frame); false after maxFrames
  bool StepUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (predicate()) return true;
      Step();
    }
    return predicate();
  }

  // Resources: <temp>/Resources and <temp>/Data, created on first use
  tv::ResourceLoader& UseResources() {
    if (!loader_) {
      loader_ = std::make_unique<tv::ResourceLoader>(&engine.log);
      loader_->SetResourcesRoot(TempDir() / "Resources");
      loader_->SetDataRoot(TempDir() / "Data");
      std::filesystem::create_directories(loader_->resourcesRoot());
      std::filesystem::create_directories(loader_->dataRoot());
      engine.resources = loader_.get();
    }
    return *loader_;
  }
  std::filesystem::path WriteResource(std::string_view relative, std::string_view bytes) {
    return WriteFile(UseResources().resourcesRoot() / relative, bytes);
  }
  std::filesystem::path WriteDataFile(std::string_view relative, std::string_view bytes) {
    return WriteFile(UseResources().dataRoot() / relative, bytes);
  }
  // A fresh folder for this test, removed with the fixture
  const std::filesystem::path& TempDir() {
    if (tempDir_.empty()) {
      std::string pattern = (std::filesystem::temp_directory_path() / "tovalen-test-XXXXXX").string();
      if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a temporary folder";
      tempDir_ = pattern;
    }
    return tempDir_;
  }
  static std::filesystem::path WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
  }

  tv::HeadlessMixer mixer;

 private:
  std::filesystem::path tempDir_;
  std::unique_ptr<tv::ResourceLoader> loader_;
  std::unique_ptr<tv::Engine> engineOwned_ = std::make_unique<tv::Engine>();

 protected:
  tv::Engine& engine = *engineOwned_;
  tv::FrameDriver frames{engine};
};

}  // namespace tv::testing
