// Quick save and quick load: one slot of their own (QuickSaveKey), from the quick menu's
// buttons or F5 and F9 (enableQuickSave), with a short notice. The record is a save
// record like any slot's; loading it is a confirmed load without the question.
#include "engine/core/engine.hpp"
#include "engine/prefs/pref_store.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

namespace {

constexpr tv::Color NoticeColor{0.10f, 0.13f, 0.21f, 0.92f};

}  // namespace

void TovalenRovuvuDE::QuickSave() {
  tv::PrefStore* prefs = engine().prefs;
  if (!currentNode || !prefs) return;
  Save(QuickSaveKey);
  // A commit that failed has said so already
  if (!prefs->hasUnsavedChanges()) ShowNotice("QuickSaveNotice", "已快速存档", NoticeColor);
}

void TovalenRovuvuDE::QuickLoad() {
  if (!Load(QuickSaveKey)) {
    ShowNotice("QuickSaveNotice", "还没有快速存档", NoticeColor);
    return;
  }
  CloseAllOverlays();
  inMenu = false;
  ShowOnly(gameRoot);
  ShowNotice("QuickSaveNotice", "已读取快速存档", NoticeColor);
}

}  // namespace tovalen
