// Nothing of a game is stored on the device before the player agrees to its privacy
// policy: the data folder stays empty while the panel waits and after a refusal, through
// the quit that commits whatever is pending
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/new_game/new_game.hpp"
#include "app/session/game_session.hpp"
#include "game/story/story_component.hpp"

namespace tovalen::app {
namespace {

namespace fs = std::filesystem;

// Every file below the folder (none when it does not exist)
std::vector<fs::path> FilesUnder(const fs::path& folder) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    out.push_back(it->path());
  }
  return out;
}

class StoreBeforeConsent : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("tovalen_consent_store_" + std::to_string(::getpid()));
    fs::remove_all(root);
    std::string error;
    ASSERT_TRUE(WriteNewGame(root / "game", {}, &error)) << error;
    const char* old = std::getenv("XDG_DATA_HOME");
    if (old) oldXdg = old;
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
  }
  void TearDown() override {
    if (oldXdg.empty()) {
      unsetenv("XDG_DATA_HOME");
    } else {
      setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    }
    fs::remove_all(root);
  }

  // A launch of the game as the window player makes it: the store at its default place
  std::unique_ptr<GameSession> Launch() {
    auto session = std::make_unique<GameSession>();
    session->engine.log.echoToStderr = false;
    GameOptions options;
    options.gameDir = (root / "game").string();
    options.inMemoryPrefs = false;
    options.adsMode = "none";
    options.storySettings.emplace_back("playIntroOnLaunch", false);
    std::string error;
    EXPECT_TRUE(session->Load(options, &error)) << error;
    for (int i = 0; i < 10; ++i) session->loop.Frame();
    return session;
  }

  fs::path root;
  std::string oldXdg;
};

TEST_F(StoreBeforeConsent, TheDataFolderStaysEmptyUntilThePlayerAgrees) {
  for (int launch = 0; launch < 2; ++launch) {
    auto session = Launch();
    ASSERT_TRUE(session->story->privacyRoot && session->story->privacyRoot->activeSelf()) << "the panel waits";
    EXPECT_TRUE(FilesUnder(root / "data").empty()) << "before consent: " << FilesUnder(root / "data")[0];
    session->story->RejectPrivacyPolicy();
    session->loop.Frame();
    EXPECT_TRUE(session->engine.quitRequested());
    session.reset();  // quitting commits what is pending
    EXPECT_TRUE(FilesUnder(root / "data").empty()) << "after refusal: " << FilesUnder(root / "data")[0];
  }

  // Agreeing is what makes the store
  auto session = Launch();
  session->story->AcceptPrivacyPolicy();
  session.reset();
  EXPECT_FALSE(FilesUnder(root / "data").empty());
  session = Launch();
  EXPECT_FALSE(session->story->privacyRoot->activeSelf()) << "the consent was kept";
}

// A consent that could not be saved is still pending at quit; the store says so after the
// engine and its log are gone
TEST_F(StoreBeforeConsent, APendingChangeAtQuitIsReportedWithoutTheEngine) {
  std::ofstream(root / "data") << "a file where the data folder should be";
  auto session = Launch();
  session->story->AcceptPrivacyPolicy();
  session->prefs->Flush();  // the commit's outcome, where it ran on the writer thread
  ASSERT_TRUE(session->prefs->hasUnsavedChanges());
  testing::internal::CaptureStderr();
  session.reset();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be saved"), std::string::npos);
}

}  // namespace
}  // namespace tovalen::app
