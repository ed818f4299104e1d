// Test fixture for saves, the save/load panel and the history panel: the story fixture's
// game screen plus a preference store and the two panels built in code as a scene would
// give them (title and page labels, a slot grid of ten buttons with labels, page
// buttons, the confirmation popup, the history popup).
//
//   class Saves : public RecordsFixture {};
//   TEST_F(Saves, X) {
//     AddRecordsStory("#NODE a\n一\n二");
//     StartGame();
//     story->OpenSavePanel();
//     SlotButton(0)->Click();     // saves slot 1
//   }
//
// The store lives in memory unless UseFileStore() is called before AddRecordsStory.
// The typewriter is off so that every shown line is complete at once.
#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <stdlib.h>

#include "engine/prefs/pref_store.hpp"
#include "support/save_print.hpp"
#include "support/story_fixture.hpp"

namespace tovalen {

class RecordsFixture : public StoryFixture {
 protected:
  static constexpr int GridSize = 10;

  RecordsFixture() {
    prefs = tv::PrefStore::OpenInMemory(&engine.log);
    engine.prefs = prefs.get();

    saveLoadTitle = Label("SaveLoadTitle", saveLoadRoot);
    savePageText = Label("SavePageText", saveLoadRoot);
    slotGrid = engine.CreateElement("SaveSlotGrid", saveLoadRoot);
    for (int i = 0; i < GridSize; ++i) {
      tv::Element* slot = engine.CreateElement("Slot" + std::to_string(i + 1), slotGrid);
      slot->AddComponent<tv::Image>();
      slotButtons.push_back(slot->AddComponent<tv::Button>());
      // The label sits one level down and starts inactive: it is still found
      tv::Element* frame = engine.CreateElement("Frame", slot);
      slotLabels.push_back(Label("Label", frame));
      frame->SetActive(i % 2 == 0);
    }
    savePrev = ButtonAt("Button_SavePrev", saveLoadRoot);
    saveNext = ButtonAt("Button_SaveNext", saveLoadRoot);

    confirmRoot = engine.CreateElement("SaveLoadConfirmPopup", canvasElement);
    confirmTitle = Label("ConfirmTitleText", confirmRoot);
    confirmMessage = Label("ConfirmMessageText", confirmRoot);
    confirmYes = ButtonAt("Button_Confirm_SaveLoad_Yes", confirmRoot);
    confirmNo = ButtonAt("Button_Confirm_SaveLoad_No", confirmRoot);
    confirmRoot->SetActive(false);

    historyRoot = engine.CreateElement("HistoryPopup", canvasElement);
    historyText = Label("HistoryText", historyRoot);
    historyPageText = Label("HistoryPageText", historyRoot);
    historyPrev = ButtonAt("Button_HistoryPrev", historyRoot);
    historyNext = ButtonAt("Button_HistoryNext", historyRoot);
    historyRoot->SetActive(false);
  }

  // The engine fixture destroys the engine in TearDown, while the store still exists
  ~RecordsFixture() override {
    if (!tempDir_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(tempDir_, ec);
    }
  }

  // A store backed by a file in a fresh temporary folder (removed with the fixture)
  std::string UseFileStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tovalen-records-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a temporary folder";
    tempDir_ = pattern;
    std::string path = (tempDir_ / "prefs.sqlite3").string();
    engine.prefs = nullptr;
    prefs = tv::PrefStore::Open(path, &engine.log);
    engine.prefs = prefs.get();
    return path;
  }

  // The story component with the panels' references given, typewriter off
  TovalenRovuvuDE* AddRecordsStory(const std::string& script,
                                   const std::function<void(TovalenRovuvuDE&)>& configure = {}) {
    return AddStory(script, [&](TovalenRovuvuDE& s) {
      s.useTypewriter = false;
      s.playEndingAfterStory = false;
      s.saveLoadTitleText = saveLoadTitle;
      s.saveLoadPageText = savePageText;
      s.saveSlotContainer = slotGrid;
      s.savePrevButton = savePrev;
      s.saveNextButton = saveNext;
      s.confirmRoot = confirmRoot;
      s.confirmTitleText = confirmTitle;
      s.confirmMessageText = confirmMessage;
      s.confirmYesButton = confirmYes;
      s.confirmNoButton = confirmNo;
      s.historyRoot = historyRoot;
      s.historyText = historyText;
      s.historyPageText = historyPageText;
      s.historyPrevButton = historyPrev;
      s.historyNextButton = historyNext;
      if (configure) configure(s);
    });
  }

  tv::Button* SlotButton(int i) const { return slotButtons[static_cast<std::size_t>(i)]; }
  tv::Element* SlotElement(int i) const { return SlotButton(i)->element(); }
  const std::string& SlotLabel(int i) const { return slotLabels[static_cast<std::size_t>(i)]->text; }
  std::string Stored(const std::string& key) const { return prefs->GetString(key); }

  std::unique_ptr<tv::PrefStore> prefs;
  tv::Text* saveLoadTitle = nullptr;
  tv::Text* savePageText = nullptr;
  tv::Element* slotGrid = nullptr;
  std::vector<tv::Button*> slotButtons;
  std::vector<tv::Text*> slotLabels;
  tv::Button* savePrev = nullptr;
  tv::Button* saveNext = nullptr;
  tv::Element* confirmRoot = nullptr;
  tv::Text* confirmTitle = nullptr;
  tv::Text* confirmMessage = nullptr;
  tv::Button* confirmYes = nullptr;
  tv::Button* confirmNo = nullptr;
  tv::Element* historyRoot = nullptr;
  tv::Text* historyText = nullptr;
  tv::Text* historyPageText = nullptr;
  tv::Button* historyPrev = nullptr;
  tv::Button* historyNext = nullptr;

 private:
  tv::Text* Label(const std::string& name, tv::Element* parent) {
    return engine.CreateElement(name, parent)->AddComponent<tv::Text>();
  }
  tv::Button* ButtonAt(const std::string& name, tv::Element* parent) {
    tv::Element* el = engine.CreateElement(name, parent);
    el->AddComponent<tv::Image>();
    return el->AddComponent<tv::Button>();
  }

  std::filesystem::path tempDir_;
};

}  // namespace tovalen
