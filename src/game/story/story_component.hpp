// The story component: the one scene component that runs the game. It holds every
// designer setting, the references to the scene's UI, the parsed story and all runtime
// state; its operations are defined in the folder of the subsystem they belong to.
// Usage (compiled in tests/usage_snippets_test.cpp):
//   engine.BeginSceneLoad();              // settings first: Awake waits for EndSceneLoad
//   auto* story = storyElement->AddComponent<tovalen::TovalenRovuvuDE>();
//   story->scriptAsset = std::make_shared<tv::TextAsset>(tv::TextAsset{"s", "#NODE a\n你好"});
//   engine.EndSceneLoad();                // creation steps (load the script, ...)
//   engine.Step(tv::config::FrameStep);   // start steps, then the first frame
//
// Conventions: plain fields, no getters or setters; operations read and write fields
// directly. No operation reports failure: a missing element, picture, clip, node or file
// makes the step that needs it do nothing or fall back. Everything runs on the main
// thread but the creation steps (Awake), which on the desktop run on the thread that
// builds the game while the window opens, before the first frame. Lengths and character positions count UTF-16 code units. References are
// handles (engine/core/handle.hpp): a destroyed element or component reads as null, so the
// step that needs it does nothing. A reference given with the scene wins over a lookup by name.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/audio_clip.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/assets/text_asset.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/routine/routine.hpp"
#include "engine/ui/text_anchor.hpp"
#include "game/privacy/privacy_records.hpp"
#include "game/records/save_record.hpp"
#include "game/records/seen_lines.hpp"
#include "game/shell/comfort_state.hpp"
#include "game/shell/language_state.hpp"
#include "game/shell/transition_state.hpp"
#include "game/stage/stage_records.hpp"
#include "game/story/rollback.hpp"
#include "game/story/story_defaults.hpp"
#include "game/story/story_model.hpp"
#include "game/story/story_variables.hpp"

namespace tv {
class AudioSource;
class Button;
class Canvas;
class Element;
class Font;
class Image;
class InputField;
class Text;
}  // namespace tv

namespace tovalen {

class TovalenTapTapInterstitialAds;
struct UiRef;

class TovalenRovuvuDE : public tv::Component {
 public:
  // A button action: a parameterless operation of this component
  using Action = void (TovalenRovuvuDE::*)();
  using SpriteCache = std::unordered_map<std::string, std::shared_ptr<tv::Sprite>>;
  using ClipCache = std::unordered_map<std::string, std::shared_ptr<tv::AudioClip>>;

  // ---------------------------------------------------------------------------------
  // Settings (designer values from the scene over these defaults)
  // ---------------------------------------------------------------------------------

  // 【剧情导入】 story import
  std::shared_ptr<tv::TextAsset> scriptAsset;  // when set, the only script source, even if empty
  std::string streamingAssetsFileName = "Tovalen_AllRoutes.txt";
  std::string startNodeId = DefaultStartNodeId;
  bool loadScriptOnAwake = true;
  // Where a save whose node the story no longer has opens; empty or no node: startNodeId
  std::string goneSaveNodeId;

  // 【玩家名】 player name
  std::string playerName = "zu";
  std::string playerNameToken = DefaultPlayerNameToken;
  bool replacePlayerName = true;
  // Choice buttons show the player name in place of the token too (with replacePlayerName)
  bool playerNameInChoices = false;

  // 【开局命名环节】 naming at the start of a game
  bool askNameBeforeNewGame = true;
  std::string defaultPlayerName = "zu";
  int maxPlayerNameLength = 8;  // range 1..16; below 1 counts as 1
  bool saveLastPlayerName = true;

  // 【文本显示】 text display
  // The name plate's word for narration; empty: the name plate hides for narration
  std::string narratorName = "旁白";
  // A choice line's name plate and text while its buttons show
  std::string choiceName = "选择";
  std::string choicePrompt = "请选择接下来的行动。 ";
  // A choice line shows its own speaker and text (the menu's caption) under the buttons
  // instead of choiceName and choicePrompt; a line with no text still shows the prompt
  bool choiceLineShowsItsText = false;
  // A line whose background changes with a transition shows the text box only once the
  // transition is over (the box hides meanwhile)
  bool hideTextBoxDuringBackgroundTransitions = false;
  bool useTypewriter = true;
  float typewriterInterval = 0.025f;  // range 0..0.15; changed at run time by the speed buttons
  bool clickAnywhereToAdvance = true;
  bool ignoreButtonClickForAdvance = true;
  // Return confirms the name entry and the save/load confirmation, Escape cancels that
  // confirmation (instead of closing every overlay)
  bool keyboardConfirmsDialogs = false;

  // 【自动播放 / 快进】 automatic play and skip
  bool enableAutoPlay = true;
  float autoPlayDelay = 1.5f;
  bool enableSkip = true;
  float skipDelay = 0.035f;
  // While a choice line shows its buttons no advance passes it (taps, keys, auto, skip);
  // the modes stay on and carry on after the pick
  bool choicesWaitForPick = false;
  // Skip mode stops at a line never shown on this device (seen lines kept in the store)
  bool skipSeenOnly = false;

  // 【安卓手机适配】 phone adaptation
  bool mobileTouchMode = true;
  bool applySafeAreaOnMobile = true;
  bool lockLandscapeOnMobile = true;
  bool ignoreMultiTouchForAdvance = true;

  // 【片头 / 片尾】 intro and ending
  bool playIntroOnLaunch = true;
  float introDuration = 60;  // range 5..120
  bool allowSkipIntro = true;
  bool playEndingAfterStory = true;
  float endingDuration = 52;  // range 5..120
  // Every ending scrolls the credits from where the scene placed them (off: a later ending
  // in the same run goes on from where the last one stopped)
  bool endingCreditsFromTop = false;
  // For this long (real seconds) after the ending appears, neither a tap, click or key
  // nor its back button leaves it: the taps that read the last lines stay with them
  float endingInputGraceSeconds = 0;

  // 【BGM 音乐】 music
  bool enableBgm = true;  // master switch of music, ambience and effects
  float bgmVolume = 0.55f;       // range 0..1
  float ambienceVolume = 0.32f;  // range 0..1
  float sfxVolume = 0.65f;       // range 0..1
  float voiceVolume = 1.0f;      // range 0..1
  std::string introBgmId = "opening_tovalen";
  std::string mainMenuBgmId = "main_loop";
  std::string defaultGameBgmId = "daily_loop";
  std::string endingBgmId = "ending_tovalen";
  std::vector<AudioEntry> bgmEntries;
  std::vector<SceneMusicRule> sceneMusicRules;
  tv::Handle<tv::AudioSource> bgmSource;  // the three channels; created when missing
  tv::Handle<tv::AudioSource> ambienceSource;
  tv::Handle<tv::AudioSource> sfxSource;
  tv::Handle<tv::AudioSource> voiceSource;  // the voice of a line (@VOICE); created when missing

  // TapTap Interstitial Ads
  bool enableTapTapInterstitialAds = true;
  tv::Handle<TovalenTapTapInterstitialAds> tapTapInterstitialAds;  // found or created when missing
  bool showTapTapAdOnFirstGameScreen = true;
  std::string firstGameScreenAdTriggerId = "game_entry";
  float firstGameScreenAdRetrySeconds = 5;  // range 0..10

  // 【隐私政策 / 合规】 privacy policy and compliance
  bool requirePrivacyConsent = true;
  bool forcePrivacyConsentRequired = true;  // forces requirePrivacyConsent on at creation
  bool showPrivacyConsentEveryEditorPlay = true;  // desktop preview only: every run starts at the panel
  bool useAndroidNativePrivacyGate = true;
  std::shared_ptr<tv::TextAsset> privacyPolicyAsset;
  std::shared_ptr<tv::TextAsset> thirdPartySdkDisclosureAsset;
  tv::Handle<tv::Element> privacyRoot;
  tv::Handle<tv::Text> privacyContentText;
  tv::Handle<tv::Button> privacyAgreeButton;
  tv::Handle<tv::Button> privacyRejectButton;

  // Privacy Inspector Disclosure
  std::string privacyReviewInspectorNote =
      "审核可见说明：首次启动先显示《隐私政策 / 第三方 SDK 情况说明》。用户同意前不初始化广告 SDK；"
      "同意后才允许广告初始化和展示。主菜单右下角可再次打开隐私政策/SDK说明。";
  bool showInspectorDisclosureInPrivacyPanel = true;
  // The panel opens with the fixed note for reviewers ("【审核检查提示】…")
  bool showPrivacyReviewHeader = true;
  std::string privacyPolicyUpdateDate = "2026/7/7";
  std::string privacyPolicyEffectiveDate = "2026/7/7";
  std::string privacyContact = PlaceholderPrivacyContact;  // publisher's value: docs/publishing.md
  std::string privacyStorageRegion = "中国境内";
  bool projectSideCollectsPersonalInfo = false;
  bool projectSideRequestsSensitivePermissions = false;
  bool crossBorderTransfer = false;
  bool adsInitializeOnlyAfterConsent = true;  // printed only; does not steer advertising
  std::vector<ThirdPartySdkDisclosureEntry> thirdPartySdkInspectorDisclosures = DefaultThirdPartySdkDisclosures();
  std::vector<PrivacyReviewChecklistItem> privacyInspectorChecklist = DefaultPrivacyReviewChecklist();
  // Names in the default rows and the block's heading; placeholders until the game sets
  // them (docs/publishing.md). Default rows left untouched are rebuilt from them at creation.
  std::string adSdkProductName = PlaceholderAdSdkProductName;
  std::string adSdkPackageName = PlaceholderAdSdkPackageName;
  std::string adSdkDeveloperName = PlaceholderAdSdkDeveloperName;
  std::string adSdkPrivacyPolicyUrl = PlaceholderAdSdkPrivacyPolicyUrl;
  std::string privacySettingsPanelName = PlaceholderPrivacySettingsPanelName;

  // 【过渡 / 淡入淡出】 transitions (seconds; 0 or skip mode: none). Only drawing and
  // volume blend: pictures, ids and active flags change at once
  float backgroundFadeSeconds = 0;  // a background or CG change cross-fades
  float portraitFadeSeconds = 0;    // portraits fade in and out
  float screenFadeSeconds = 0;      // switching screens, opening and closing overlays
  float musicFadeSeconds = 0;       // music and ambience fade out and in on a change or stop

  // 【玩家便利】 player comfort: each off by default; the demo and new games turn them on.
  // A scene's "Button_QuickSave", "Button_QuickLoad" and "Button_HideTextBox" work either way
  bool enableQuickSave = false;      // F5 saves and F9 loads one slot of its own
  bool enableHideTextBox = false;    // right click or H hides the text box; any tap brings it back
  bool showClickToContinue = false;  // a mark beside the text once a line has finished typing
  // Wheel up, Page Up, Left or a back swipe step back through the lines shown, as they
  // were; advancing replays them (wheel down, Page Down and Right too)
  bool enableRollback = false;
  int rollbackLineCount = 100;        // range 1..1000: lines one can step back
  bool rollbackFixesChoices = false;  // at a rolled-back choice only the pick made can be taken
  // The arrows and Tab move a visible focus through the buttons of menus, panels and
  // choices, Return and Space take it; a game controller's A, B and pad drive it too, and
  // its shoulder buttons toggle skip and auto
  bool enableKeyboardFocus = false;
  // Save slots show a small picture of the screen, the date and time and the start of the
  // line, kept beside the record (SavePicturePrefix, SaveInfoPrefix)
  bool showSlotPictures = false;
  // Escape, "Button_Menu" and closing the window say the progress is saved, and ask first
  // only where progress would be lost (a damaged automatic save kept, a failed commit)
  bool askBeforeLeaving = false;
  // The body and history text size in percent (80..150); the settings panel's
  // "Button_TextSizeDown"/"Button_TextSizeUp" change it for the player, kept in the store
  int textSizePercent = 100;
  // Each line shown is read aloud by the platform's speech ("Button_ReadAloud"; kept)
  bool readLinesAloud = false;

  // 【语言】 languages: the story and scene are written in sourceLanguage; a translation is
  // the game folder's translations/<tag>.po. With one, the settings panel's "LanguageRow"
  // lists the source and every translation, and the player's pick is kept in the store
  std::string sourceLanguage = "zh";
  std::string defaultLanguage;  // the language of a first start; empty: sourceLanguage
  // The font families a language is drawn with ahead of every label's own; a language
  // without a row: a Latin family for those not written in CJK characters
  std::vector<LanguageFontEntry> languageFonts;
  // The privacy panel's fixed texts are translated too (off: they stay in the Chinese the
  // law asks of a game published in China, whatever the language)
  bool translatePrivacyTexts = false;

  // 【存档设置】 saves
  int saveSlotCount = 50;    // range 1..100
  int saveSlotsPerPage = 10;  // range 4..20
  // A slot names its node by the node's title (the node id when it has none)
  bool saveSlotShowsNodeTitle = false;

  // 【历史记录分页】 history paging
  int historyItemsPerPage = 8;     // range 1..30; below 1 counts as 1
  int historyCharsPerPage = 1000;  // range 300..3000; below 300 counts as 300
  // A picked choice enters the history as "选择：" and the button's text
  bool historyRecordsChoices = false;

  // 【立绘设置】 portraits
  bool autoLoadPortraitsFromResources = true;
  std::vector<PortraitEntry> portraitEntries;
  // Portraits stay when a node starts (a NEXT, a jump, a choice, a call); otherwise every
  // node start clears the three slots
  bool keepPortraitsAcrossNodes = false;
  // 【角色】 characters: a line spoken by an id shows the character's name, colour and
  // portrait; the script's @CHAR lines win over these rows
  std::vector<CharacterEntry> characterEntries;

  // 【背景设置】 backgrounds
  bool autoLoadBackgroundsFromResources = true;
  std::vector<BackgroundEntry> backgroundEntries;

  // 【CG 鉴赏】 illustration gallery
  bool enableCgGallery = true;
  bool showGalleryHint = true;  // the hint line under the gallery built in code
  std::vector<CGEntry> cgEntries;
  // Seeds the twenty built-in gallery rows (EnsureDefaultCgData) at creation when
  // cgEntries is empty, before the background cache is built; the demo scene turns it on
  bool useDefaultCgData = false;
  tv::Handle<tv::Element> galleryRoot;         // "CGGalleryRoot"
  tv::Handle<tv::Image> galleryDisplayImage;   // "CGGalleryImage"
  tv::Handle<tv::Text> galleryTitleText;       // "CGGalleryTitleText"
  tv::Handle<tv::Text> galleryPageText;        // "CGGalleryPageText"
  tv::Handle<tv::Button> galleryPrevButton;    // "Button_CGPrev"
  tv::Handle<tv::Button> galleryNextButton;    // "Button_CGNext"
  tv::Handle<tv::Button> galleryCloseButton;   // "Button_CGClose"

  // 【片头 / 片尾 UI】 intro and ending UI
  tv::Handle<tv::Element> introRoot;           // "IntroRoot_OneMinute"
  tv::Handle<tv::Text> introTitleText;         // "IntroTitleText"
  tv::Handle<tv::Text> introSubtitleText;      // "IntroSubtitleText"
  tv::Handle<tv::Text> introProgressText;      // "IntroProgressText"
  tv::Handle<tv::Image> introProgressFill;     // "IntroProgressFill"
  tv::Handle<tv::Element> endingRoot;          // "EndingRoot"
  tv::Handle<tv::Text> endingTitleText;        // "EndingTitleText"
  tv::Handle<tv::Text> endingCreditsText;      // "EndingCreditsText"
  tv::Handle<tv::Button> endingBackMenuButton;  // "Button_EndingBackMenu"

  // 【场景 UI 引用】 scene UI
  tv::Handle<tv::Canvas> canvas;               // the first active canvas
  tv::Handle<tv::Element> menuRoot;            // "MainMenuRoot"
  tv::Handle<tv::Element> gameRoot;            // "GameRoot"
  tv::Handle<tv::Image> backgroundImage;       // "BackgroundImage"
  tv::Handle<tv::Image> leftPortrait;          // "Portrait_Left"
  tv::Handle<tv::Image> centerPortrait;        // "Portrait_Center"
  tv::Handle<tv::Image> rightPortrait;         // "Portrait_Right"
  tv::Handle<tv::Text> nameText;               // "NameText"
  tv::Handle<tv::Text> bodyText;               // "DialogueText"
  tv::Handle<tv::Element> choiceContainer;     // "ChoiceContainer"
  // A button with a label whose copies are the choice buttons; none: built in code
  tv::Handle<tv::Button> choiceButtonTemplate;  // "ChoiceButtonTemplate"
  tv::Handle<tv::Text> autoButtonText;         // first label under "Button_Auto"
  tv::Handle<tv::Text> skipButtonText;         // first label under "Button_Skip"

  // 【命名界面 UI】 name entry UI
  tv::Handle<tv::Element> nameRoot;            // "NameInputRoot"
  tv::Handle<tv::InputField> playerNameInput;  // "PlayerNameInput"
  tv::Handle<tv::Text> nameInputErrorText;     // "NameInputErrorText"
  tv::Handle<tv::Button> nameConfirmButton;    // "Button_NameConfirm"
  tv::Handle<tv::Button> nameBackButton;       // "Button_NameBack"

  // 【存档弹窗 UI】 save/load panel UI
  tv::Handle<tv::Element> saveLoadRoot;        // "SaveLoadPopup"
  tv::Handle<tv::Text> saveLoadTitleText;      // "SaveLoadTitle"
  tv::Handle<tv::Text> saveLoadPageText;       // "SavePageText"
  tv::Handle<tv::Element> saveSlotContainer;   // "SaveSlotGrid"
  tv::Handle<tv::Button> savePrevButton;       // "Button_SavePrev"
  tv::Handle<tv::Button> saveNextButton;       // "Button_SaveNext"
  tv::Handle<tv::Button> saveLoadCloseButton;  // "Button_Close_SaveLoad"

  // 【存读档二级确认 UI】 save/load confirmation UI
  tv::Handle<tv::Element> confirmRoot;         // "SaveLoadConfirmPopup"
  tv::Handle<tv::Text> confirmTitleText;       // "ConfirmTitleText"
  tv::Handle<tv::Text> confirmMessageText;     // "ConfirmMessageText"
  tv::Handle<tv::Button> confirmYesButton;     // "Button_Confirm_SaveLoad_Yes"
  tv::Handle<tv::Button> confirmNoButton;      // "Button_Confirm_SaveLoad_No"

  // 【历史 / 设置 UI】 history and settings UI
  tv::Handle<tv::Element> historyRoot;         // "HistoryPopup"
  tv::Handle<tv::Text> historyText;            // "HistoryText"
  tv::Handle<tv::Text> historyPageText;        // "HistoryPageText"
  tv::Handle<tv::Button> historyPrevButton;    // "Button_HistoryPrev"
  tv::Handle<tv::Button> historyNextButton;    // "Button_HistoryNext"
  tv::Handle<tv::Button> historyCloseButton;   // "Button_Close_History"
  tv::Handle<tv::Element> settingsRoot;        // "SettingsPopup"
  tv::Handle<tv::Button> settingsCloseButton;  // "Button_Close_Settings"

  // Help text shown beside a setting by the scene tooling (story_component.cpp), or null
  // when it has none
  static const char* FindSettingHelp(std::string_view field);

  // ---------------------------------------------------------------------------------
  // Constants
  // ---------------------------------------------------------------------------------

  // Preference keys
  static constexpr std::string_view SavePrefix = "TovalenRovuvuDE_Save_";  // + slot number
  static constexpr std::string_view AutoSaveKey = "TovalenRovuvuDE_AutoSave";
  static constexpr std::string_view QuickSaveKey = "TovalenRovuvuDE_QuickSave";
  // + slot number: a slot's picture (JPEG, base64) and its date and text (JSON)
  static constexpr std::string_view SavePicturePrefix = "TovalenRovuvuDE_SavePicture_";
  static constexpr std::string_view SaveInfoPrefix = "TovalenRovuvuDE_SaveInfo_";
  // The player's text size (percent) and reading aloud (1 or 0)
  static constexpr std::string_view TextSizeKey = "TovalenRovuvuDE_TextSize";
  static constexpr std::string_view ReadAloudKey = "TovalenRovuvuDE_ReadAloud";
  // The language the player picked (a tag)
  static constexpr std::string_view LanguageKey = "TovalenRovuvuDE_Language";
  static constexpr std::string_view LastPlayerNameKey = "TovalenRovuvuDE_LastPlayerName";
  // The persist_ story variables, one JSON object, written with the automatic save
  static constexpr std::string_view PersistentVariablesKey = "TovalenRovuvuDE_PersistentVariables";
  static constexpr std::string_view PrivacyConsentKey = "TovalenRovuvuDE_PrivacyConsent_20260707_AndroidGate_v2";
  // Volumes in percent, written only by a scene's volume buttons
  static constexpr std::string_view BgmVolumeKey = "TovalenRovuvuDE_BgmVolume";
  static constexpr std::string_view AmbienceVolumeKey = "TovalenRovuvuDE_AmbienceVolume";
  static constexpr std::string_view SfxVolumeKey = "TovalenRovuvuDE_SfxVolume";
  static constexpr std::string_view VoiceVolumeKey = "TovalenRovuvuDE_VoiceVolume";

  // Most jumps and node changes one advance may take without reaching a line to show
  static constexpr int MaxStorySteps = 10000;
  // Most @CALLs open at once; a deeper one is ignored with a warning in the log
  static constexpr std::size_t MaxCallDepth = 64;
  static constexpr int MaxRollbackLines = 1000;

  // Tap detection: farthest move (compared squared, 3025) and longest real time
  static constexpr float TapMaxMovePixels = 55;
  static constexpr float TapMaxDurationSeconds = 0.65f;

  // ---------------------------------------------------------------------------------
  // Runtime state (never set by the designer, never stored as a whole)
  // ---------------------------------------------------------------------------------

  NodeMap nodes;                          // the parsed story, in script order
  std::vector<std::string> history;       // oldest first, at most 120
  std::vector<std::string> historyPages;
  SpriteCache portraitCache;              // by character id
  SpriteCache portraitExpressionCache;    // by ExpressionKey(character id, expression)
  SpriteCache backgroundCache;            // by resource path and background id
  int galleryIndex = 0;
  VNNode* currentNode = nullptr;          // a node of `nodes`, or of the story loaded before
  int currentLineIndex = 0;               // may stand past the last line after the end
  bool isLoaded = false;
  bool isTyping = false;
  bool inMenu = true;
  bool autoPlay = false;
  bool skipMode = false;
  bool savePanelModeSave = true;
  int savePage = 0;
  int historyPage = 0;
  ConfirmAction pendingConfirmAction = ConfirmAction::None;
  int pendingConfirmSlot = -1;
  std::string currentBgId;
  std::string currentBgmId;
  std::string currentAmbId;
  tv::RoutineHandle typingRoutine;
  tv::RoutineHandle autoRoutine;
  tv::RoutineHandle skipRoutine;
  bool introPlaying = false;
  bool endingPlaying = false;
  tv::RoutineHandle introRoutine;
  tv::RoutineHandle endingRoutine;
  tv::Handle<tv::Element> recordNotice;  // built with the first notice (records/save_notice.cpp)
  tv::Handle<tv::Text> recordNoticeLabel;
  tv::RoutineHandle recordNoticeRoutine;
  bool watchingCommits = false;  // WatchStoreCommits runs (records/save_notice.cpp)
  tv::RoutineHandle linePicturesRoutine;  // a line waiting for its streamed pictures
  std::string bgmArriving, ambienceArriving;  // the line's music still streaming in (ids)
  ClipCache audioCache;                   // by audio id and resource path
  bool firstGameScreenAdRequested = false;
  bool privacyBlockingMode = false;
  // Agreed in this run (counts even where no store keeps it); in the desktop preview with
  // showPrivacyConsentEveryEditorPlay the only consent that counts
  bool privacyConsentGivenThisRun = false;
  tv::Vec2 touchStartPosition{0, 0};      // screen pixels
  float touchStartTime = 0;               // real seconds
  bool touchBeganOnButton = false;
  bool gameScreenShownLastUpdate = false;  // the game screen was up in the latest Update
  bool gameScreenShownBefore = false;      // it was up before this frame's clicks ran

  // The automatic save did not read as a record, or its node is gone: it stays as stored
  // (never overwritten) until the player begins a new game or loads a readable save
  bool keepDamagedAutoSave = false;
  // No story script could be read and the built-in one-line story plays: nothing of it is
  // written to the store (no automatic save, slot or seen mark)
  bool playingFallbackStory = false;
  // Load is restoring a record: it writes the automatic save once, when it is done
  bool restoringSave = false;
  std::set<std::string, std::less<>> damagedSavesReported;  // keys warned about in this run

  // The story variables of this playthrough and the device's persist_ ones
  StoryVariables variables;
  bool persistentVariablesLoaded = false;   // the persist_ ones were read from the store
  bool persistentVariablesChanged = false;  // a persist_ one changed since the last commit
  StoryVariables newGameVariables;          // what a new playthrough starts with (tovalen run's var)

  // What the script defines for the whole story (@CHAR)
  ScriptDefinitions scriptDefinitions;
  // Where each open @CALL goes on after its @RETURN, oldest first (kept in the saves)
  std::vector<StoryCallFrame> callStack;
  // The command of the current node to run next, when playback stopped or moved within
  // the commands before a line (a wait, a return, an @IF block); -1: the line's first
  int resumeCommand = -1;
  // An @WAIT holds the story; Next (a tap, skip) ends it early
  bool storyWaiting = false;
  tv::RoutineHandle waitRoutine;
  // @WINDOW hide: the text box is hidden until @WINDOW show or the next line
  bool textBoxHidden = false;
  tv::RoutineHandle textBoxRoutine;  // shows the box after a background transition
  // @ENDING: the ending screen's title for this playthrough (empty: the scene's)
  std::string endingTitle;
  std::string endingTitleSceneText;  // the ending title label's text as the scene made it
  bool endingTitleSceneTextKnown = false;
  // The character id and expression each slot (left, centre, right) shows
  std::array<std::string, 3> slotCharacters{};
  std::array<std::string, 3> slotExpressions{};
  // The name label's colour as the scene made it, restored after a coloured name
  tv::Color nameTextBaseColor{1, 1, 1, 1};
  bool nameTextBaseColorKnown = false;
  bool namePlateHidden = false;  // an empty name (narratorName "") hid the name plate

  // Keeps currentNode alive when a reload clears `nodes` mid-story
  std::shared_ptr<VNNode> currentNodeOwner;
  // The whole text the running typewriter types (FinishTypingImmediately shows it)
  std::string typingText;
  // Lines ever shown on this device; read from the store on first use (skipSeenOnly)
  SeenLines seenLines;
  // The line on screen had never been shown on this device when it appeared: with
  // skipSeenOnly, skip mode does not pass it
  bool currentLineUnread = false;
  // Where the credits stood when the first ending of the run began (endingCreditsFromTop)
  std::optional<tv::Vec2> endingCreditsHome;
  double endingShownAt = 0;  // real seconds (endingInputGraceSeconds)
  // What was drawn last frame and the fades over it (the fade settings)
  TransitionState transitions;
  // The hidden text box, the continue mark, the keyboard focus (shell/)
  ComfortState comfort;
  // The language shown, the languages offered and the loaded translation (shell/)
  LanguageState languages;
  // The lines shown in this playthrough, to step back through (enableRollback)
  RollbackLog rollback;

  // ---------------------------------------------------------------------------------
  // Engine lifecycle: creation steps, start steps, per-frame step (shell/)
  // ---------------------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void Update() override;
  // After the frame's routines, before drawing: starts and steps the transitions
  void LateUpdate() override;

  // ---------------------------------------------------------------------------------
  // Story: script parser (story/)
  // ---------------------------------------------------------------------------------
  void ParseScript(std::string_view txt);
  VNNode ParseNode(std::string_view line);
  void ParseCommand(std::string_view line, VNNode& node, VNLine& pending, bool& hasPending);
  void ParseDialogue(std::string_view raw, VNLine& d);

  // Story: script loading (story/)
  void LoadScript();
  void CreateFallbackScript();

  // Story: line playback (story/)
  void StartNode(const std::string& nodeId);
  // Makes the node current at its first line without showing it or running its commands;
  // a missing node is the first node. False when there is no node at all.
  bool EnterNode(const std::string& nodeId);
  // From the current position: runs the commands that stand there, follows jumps and the
  // successors of nodes that end, until a line is shown or the story ends. `advanced`: the
  // position was reached by passing a line (an empty node then passes on, too).
  void PlayOn(bool advanced);
  // What the commands before the current line did: nothing more to run (show the line or
  // pass the node's end), a jump or a call to `jumpTarget`, a move within the node or
  // back to a caller (run on), or a hold (an @WAIT)
  enum class StoryStep { Line, Jump, Call, Moved, Hold };
  StoryStep RunStoryCommands(std::string& jumpTarget);
  // Stage changes that stand on their own (before an @WAIT or a block's edge)
  void ApplyStageChanges(const LineStage& stage);
  // @WAIT: holds the story for `seconds` (a tap or skip ends it early)
  void StartStoryWait(float seconds);
  tv::Routine StoryWaitRoutine(float seconds);
  void EndStoryWait();
  // Back to the newest caller, after its @CALL; false with no open call
  bool ReturnFromCall();
  // @WINDOW: hides or shows the text box (the dialogue label's box)
  void SetTextBoxShown(bool shown);
  tv::Element* TextBoxElement();
  tv::Routine ShowTextBoxAfter(float seconds);
  void ShowTextBoxAfterTransition();
  // hideTextBoxDuringBackgroundTransitions: the box hides while a background transition runs
  void HideTextBoxForTransition(const StageTransition& t);
  void EndStory();
  void ShowCurrentLine();
  void Next();
  void ApplyLineVisuals(const VNLine& line);
  // The line's name plate, body and choices; `entering`: the line has just come (its body
  // types out, it enters the history), else it is shown again as it stands (a new language)
  void ShowLineTexts(const VNLine& line, bool entering);
  void ShowBodyText(const std::string& text, bool typed);
  void SetBodyText(const std::string& text);
  // A text as the player sees it: the player's name and {NAME} values filled in as text
  // (escaped for the label's markup)
  std::string ShownText(const std::string& s) const;
  TextFill ShownTextFill(const tv::Text* label) const;

  // Story: choices (story/)
  void BuildChoices(const std::vector<VNChoice>& choices);
  // The choices whose condition holds now
  std::vector<VNChoice> OfferedChoices(const std::vector<VNChoice>& choices) const;
  tv::Button* CreateChoiceButton(const std::string& text);
  void ClearChoices();
  void OnChoiceClicked(const std::string& targetNodeId);
  // A choice line with its buttons is on screen and choicesWaitForPick holds it there
  bool ChoicesWaitingForPick() const;

  // Story: rollback (story/)
  void RecordRollbackPoint();
  bool RollBack();
  bool RollForward();
  // A choice taken on the line on screen: true when it only replays the lines after it
  bool TakeRolledBackChoice(const std::string& targetNodeId);
  void ShowRollbackPoint(int index);

  // Story: typewriter (story/)
  tv::Routine TypeText(std::string text);
  void FinishTypingImmediately();

  // Story: automatic and skip modes (story/)
  void ToggleAuto();
  void SetAuto(bool v);
  void RestartAuto();
  void StopAuto();
  tv::Routine AutoOnce();
  void ToggleSkip();
  void SetSkip(bool v);
  tv::Routine SkipLoop();

  // ---------------------------------------------------------------------------------
  // Stage: backgrounds (stage/)
  // ---------------------------------------------------------------------------------
  void PrepareBackgrounds();
  void ShowBackground(const std::string& backgroundId);
  std::shared_ptr<tv::Sprite> ResolveBackgroundSprite(const std::string& backgroundId);
  // The backgrounds and portraits of what may come next decoded ahead, off the main thread
  void PreloadNextLinePictures();
  // Those pictures, most likely first (stage/picture_preload.cpp)
  std::vector<std::shared_ptr<tv::Texture>> UpcomingPictures();
  // True when the line's background or portrait is still on its way (a streamed page):
  // the line is shown once they are here (stage/line_arrival.cpp)
  bool HoldLineForPictures(const VNLine& line);
  tv::Routine ShowLineWhenPicturesArrive();
  // The line's music and ambience, when streamed, start as they arrive
  void PlayStreamedMusicOnArrival(const VNLine& line);
  tv::Routine PlayMusicWhenItArrives(std::string file, std::string id, bool ambience);
  static std::string GuessBackgroundResourcePath(const std::string& id);
  static bool KeywordMatch(const std::string& id, const std::string& keywordText);
  static bool ContainsAny(const std::string& id, const std::vector<std::string>& keys);
  static tv::Color ColorFromString(const std::string& seed, float a);

  // Story: characters (story/)
  // The character with this id: the script's last @CHAR of it, else the scene's row
  const CharacterEntry* FindCharacter(const std::string& characterId) const;
  // The portrait id a line shows: the character's portrait for a character's line
  std::string LinePortraitId(const VNLine& line) const;
  // The name plate for a line: its shown name (a character's display name) and colour;
  // an empty name hides the plate
  void ShowSpeakerName(const VNLine& line, const std::string& shownName);
  // The speaker's portrait: as written in brackets; a character's line without brackets
  // shows the character in the centre unless a slot shows it already
  void ShowLinePortrait(const VNLine& line);

  // Stage: portraits (stage/)
  void PreparePortraits();
  // @SHOW and @HIDE of a line, in order
  void ApplyPortraitChange(const PortraitChange& change);
  // `who`: the id the slot is known by (@SHOW, @HIDE); empty: speakerId
  void ShowCharacter(const std::string& speakerId, const std::string& position, const std::string& expression,
                     const std::string& who = {});
  std::shared_ptr<tv::Sprite> PortraitSprite(const std::string& speakerId, const std::string& expression) const;
  void ClearCharacters();
  void ClearPortrait(tv::Image* img);
  // The slot index (0 left, 1 centre, 2 right) a position word picks
  static std::size_t SlotIndex(const std::string& position);
  static std::string ExpressionKey(const std::string& characterId, const std::string& expression);
  // What the slots show, for a save record; none where the lines a load shows again would
  // put back the same. Restoring shows exactly those (stage/portrait_record.cpp)
  std::optional<std::vector<SavedPortrait>> PortraitsForSave() const;
  void RestoreSavedPortraits(const std::vector<SavedPortrait>& portraits);

  // Stage: cross-fades of the background and the portraits (stage/)
  void WatchStageTransitions();
  // The next change of the background / of a portrait slot is drawn with `t`
  void RequestBackgroundTransition(const StageTransition& t);
  void RequestPortraitTransition(std::size_t slot, const StageTransition& t);
  // A "fade": the cover over the stage rises to its colour and falls again over `seconds`
  void StartCoverFade(std::uint32_t color, float seconds);

  // Stage: audio channels (stage/)
  void EnsureAudioSources();
  void PrepareAudio();
  std::shared_ptr<tv::AudioClip> GetAudioClip(const std::string& id);
  void PlayBgm(const std::string& id);
  void StopBgm();
  void PlayAmbience(const std::string& id);
  void StopAmbience();
  void PlaySfx(const std::string& id);
  void PlayVoice(const std::string& id);
  void StopVoice();

  // Stage: scene music rules (stage/)
  void ApplySceneMusicForBackground(const std::string& backgroundId);

  // Stage: gallery (stage/)
  void OpenCgGallery();
  void CloseCgGallery();
  void PrevCg();
  void NextCg();
  void RefreshGalleryView();
  void EnsureGalleryUI();
  void EnsureGalleryMenuButton();
  void AddOrUpdateCgEntry(const std::string& cgId, const std::string& title, const std::string& resourcePath);
  void EnsureDefaultCgData();

  // ---------------------------------------------------------------------------------
  // Records: saves (records/)
  // ---------------------------------------------------------------------------------
  void Save(std::string_view key);
  bool Load(std::string_view key);
  // The stored record of key; one that does not read as a record gives creation values
  // and one warning per key and run
  VNSave ReadStoredSave(std::string_view key, bool* readable = nullptr);
  // Load of a record whose node the story no longer has: goneSaveNodeId or the story
  // start, with a notice; the automatic save is kept until the player saves again
  void OpenStartForGoneSaveNode(std::string_view key, const std::string& savedNodeId);


  // Variables of a new playthrough: the device's persist_ ones (read from the store the
  // first time), then these over them
  void BeginPlaythroughVariables(const StoryVariables& playthrough);
  StoryVariables PlaythroughVariables() const;
  StoryVariables PersistentVariables() const;
  void ContinueGame();
  // A save that could not be committed says so on the screen: "存档失败：" and the
  // reason in plain words, over every screen for a few seconds (records/save_notice.cpp)
  static std::string SaveFailedNoticeText(tv::PrefStore::SaveProblem problem);
  // Commits the store, showing the notice when that fails (the change stays pending); a
  // commit on the store's writer thread shows it when the thread is done
  void CommitPrefs(tv::PrefStore& prefs);
  tv::Routine WatchStoreCommits();
  void ShowSaveFailedNotice(tv::PrefStore::SaveProblem problem);
  void ShowRecordNotice(const std::string& text);
  tv::Routine HideRecordNoticeLater();

  // Records: slot pictures and dates (records/)
  static std::string SlotPictureKey(int slot);
  static std::string SlotInfoKey(int slot);
  // The game screen as it is now, kept for the next slot save (the save panel opens)
  void CaptureSlotPicture();
  // With a slot's record: its picture and info, in the same commit
  void WriteSlotExtras(std::string_view key);
  void ShowSlotExtras(tv::Element* slotButton, int slot);
  std::shared_ptr<tv::Sprite> SlotPictureSprite(int slot);

  // Records: seen lines (records/)
  bool IsLineSeen(const VNLine& line);
  // Marks the line seen; its bucket is written for the autosave's commit to take along
  void RecordSeenLine(const VNLine& line);

  // Records: save/load panel and confirmation (records/)
  void OpenSavePanel();
  void OpenLoadPanel();
  void NextSavePage();
  void PrevSavePage();
  void RefreshSaveLoadPanel();
  std::string GetSlotButtonLabel(int slot);
  void OnSaveSlotClicked(int slot);
  void OpenConfirmPopup(int slot, ConfirmAction action);
  void ConfirmPendingSaveLoad();
  void CancelPendingSaveLoad();
  void CloseConfirmPopup();

  // Records: history (records/)
  void AddHistory(const std::string& speaker, const std::string& body);
  // With historyRecordsChoices: the choice the player picked, as the button showed it
  void AddPickedChoiceToHistory(const std::string& shownText);
  void OpenHistoryPanel();
  void NextHistoryPage();
  void PrevHistoryPage();
  void BuildHistoryPages();
  void RefreshHistoryPanel();

  // ---------------------------------------------------------------------------------
  // Shell: start-up and screens (shell/)
  // ---------------------------------------------------------------------------------
  void EnsureCamera();
  void EnsureInputDispatcher();
  void ApplyMobileRuntimeSettings();
  // Decodes the pictures and measures the labels of the screen Start will show (the
  // privacy panel, the intro or the main menu), while the window opens
  void PrepareFirstScreen();
  void ShowOnly(tv::Element* root);
  void ShowMainMenu();
  void QuitGame();

  // Shell: frame input (shell/)
  bool AnySimpleAdvanceInput();
  bool WasAdvanceTapThisFrame();
  bool CanAdvanceByClick();
  bool IsScreenPositionOverButton(tv::Vec2 screenPosition);
  // Whether a button took this frame's (or the last frame's) press or tap
  bool PointerTakenByButton();
  bool ButtonTapAlsoAdvances();
  // Return and Escape on the name entry and the save/load confirmation; true when used
  bool HandleDialogKeys();

  // Shell: overlays and settings panel (shell/)
  bool AnyOverlayOpen() const;
  void CloseAllOverlays();
  void OpenSettingsPanel();
  void FasterText();
  void SlowerText();

  // Shell: volume and text-speed controls of the settings panel (shell/)
  void BindVolumeButtons();
  // control: row of the volume table (music, ambience, effects); direction -1 or +1
  void StepVolume(int control, int direction);
  void SetVolume(int control, int percent);
  void ApplyStoredVolumes();
  void RefreshSettingsLabels();
  int TextSpeedLevel() const;

  // Shell: player comfort: quick save, hiding the text box, the continue mark (shell/)
  // The game screen's comfort keys and taps; true when they used this frame's input
  bool HandleComfortInput();
  void BindComfortButtons();
  void QuickSave();
  void QuickLoad();
  // A short line over every screen for a few seconds; name: its element's name
  void ShowNotice(const std::string& name, const std::string& text, tv::Color color);
  void HideTextBox();
  void ShowTextBox();
  // A finger drawn to the right across a tenth of the screen, mostly level
  bool WasBackSwipeThisFrame();
  static constexpr float BackSwipeScreenFraction = 0.1f;
  void RefreshContinueMark();

  // Shell: the settings panel's comfort rows: text size, automatic delay, reading aloud,
  // the live preview (shell/)
  void BindComfortSettings();
  void ApplyStoredComfortSettings();
  void ApplyTextSize();
  void StepTextSize(int direction);
  void SmallerTextSize();
  void LargerTextSize();
  void SlowerAuto();
  void FasterAuto();
  void ToggleReadAloud();
  void RefreshComfortSettings();
  tv::Routine SettingsPreview();
  // After ShowCurrentLine has shown a line: its rollback point, reading it aloud
  void AfterLineShown();
  void ReadLineAloud();
  // A shown text without its markup, on one line
  static std::string VisibleText(const std::string& shown, bool richText);

  // Shell: languages: the settings row, the player's pick, fonts and line rules (shell/)
  // At creation: the translations found and the default language
  void PrepareLanguages();
  // At start: the player's stored pick, when it is still offered
  void ApplyStoredLanguage();
  // The player's pick (the row, `tovalen run`'s set-language): kept in the store and shown
  // at once, the line on screen again in it; false when the game offers no such language
  bool SetLanguage(const std::string& tag);
  // Makes `tag` the shown language: its translation, its font and line rules
  void ApplyLanguage(const std::string& tag);
  // The language's table from translations/<tag>.po (a file that does not read: none)
  void LoadTranslation(const std::string& tag);
  // The row of the settings panel, made when it first opens (the scene's "LanguageRow",
  // else one built in code); without a translation the scene's row stays hidden
  void BuildLanguageRow();
  void RefreshLanguageRow();
  // The line on screen shown again in the current language, where it stands
  void ShowCurrentLineInLanguage();
  // A language's own name ("English", "中文"); an unknown tag is shown as it is
  static std::string LanguageDisplayName(const std::string& tag);
  // The text the current language shows for a source text of this id: its translation,
  // else the source (untranslated, stale, or the source language shown)
  const std::string& Translated(std::string_view id, const std::string& source) const;
  // The ids of the current node's texts; null while the source language is shown
  const NodeTextIds* CurrentNodeTextIds();
  // A line's body, speaker name and offered choices as the current language shows them
  // (the placeholders not yet filled in)
  const std::string& TranslatedLineText(const VNLine& line);
  const std::string& TranslatedSpeakerName(const VNLine& line, const std::string& source) const;
  std::vector<VNChoice> TranslatedOfferedChoices(const VNLine& line);
  // The scene's labels in the current language (those the game has not written since)
  void ShowSceneTextsInLanguage();

  // Shell: leaving the game, asked where progress would be lost (shell/)
  bool ProgressAtRisk();
  void LeaveToMainMenu();
  // The window's close: true keeps it open while the question is asked
  bool AskBeforeClosing();
  bool LeaveQuestionOpen() const;
  void OpenLeaveQuestion(bool quit);
  void CloseLeaveQuestion();
  void ConfirmLeave();

  // Shell: keyboard and controller focus (shell/)
  // Arrows, Tab, Return and Space over the layer on top; true when they used the input
  bool HandleFocusInput();
  // The element whose buttons take the focus now; quickMenu: the game screen's own
  tv::Element* FocusLayer(bool& quickMenu);
  // Shows or hides the frame round comfort.focused
  void SetFocusShown(bool shown);

  // Shell: transitions of screens and overlays, and the fades they share (shell/)
  void WatchScreenTransitions();
  void StartFade(tv::CanvasGroup* group, float to, float seconds, tv::Element* ghost, bool closing,
                 GroupFade::Curve curve = GroupFade::Curve::Linear);
  void StepFades(float delta);
  void FinishFades();
  tv::CanvasGroup* EnsureCanvasGroup(tv::Element* element);

  // Shell: scene binding (shell/)
  void AutoFindUIReferences();
  // One row of the UI table (shell/ui_table.hpp): its reference looked up while empty
  void FindUIReference(const UiRef& ref);
  tv::Element* FindElementByName(const std::string& name);
  // One lookup over the component kind: tv::Text, tv::Image, tv::Button, tv::InputField
  template <class T>
  T* FindComponentByName(const std::string& name);
  void BindButtons();
  void Bind(const std::string& name, Action action);
  void BindButton(tv::Button* button, Action action);

  // Shell: name entry and new game (shell/)
  void StartNewGame();
  void OpenNamePanel();
  void ConfirmNameAndStart();
  void CancelNameInput();
  void BeginNewGameAfterName();
  // The name the name panel proposes: the remembered one (saveLastPlayerName), else the
  // current one, else defaultPlayerName
  std::string ProposedPlayerName();
  // What every new playthrough starts with, from the menu or opened at a line: the
  // new-game variables over the device's persist_ ones
  void BeginNewPlaythrough();

  // Shell: intro and ending (shell/)
  void ShowIntro();
  void FinishIntro();
  void ShowEnding();
  // The ending's title: @ENDING's, else the scene's label, with {NAME} values and the
  // player's name filled in
  void ShowEndingTitle();
  void FinishEndingAndReturnMenu();
  tv::Routine IntroRoutine();
  tv::Routine EndingRoutine();

  // ---------------------------------------------------------------------------------
  // UI kit (ui/)
  // ---------------------------------------------------------------------------------
  tv::Element* CreateUIObject(const std::string& name, tv::Element* parent);
  void StretchRect(tv::RectTransform* rt, tv::Vec2 anchorMin, tv::Vec2 anchorMax, tv::Vec2 offsetMin,
                   tv::Vec2 offsetMax);
  tv::Text* CreateText(const std::string& name, tv::Element* parent, std::shared_ptr<tv::Font> font, int fontSize,
                       tv::TextAnchor align, tv::Color color);
  tv::Button* CreateButton(const std::string& name, tv::Element* parent, std::shared_ptr<tv::Font> font,
                           const std::string& label, tv::Color bgColor);
  std::shared_ptr<tv::Font> CreateBestChineseFont();
  void ConfigureNoBounceScrollRects(tv::Element* root);
  void AddSafeAreaFitter(tv::Element* root);

  // ---------------------------------------------------------------------------------
  // Privacy: consent gate (privacy/)
  // ---------------------------------------------------------------------------------
  bool HasPrivacyConsent();
  bool HasAndroidNativePrivacyConsent();
  void ShowPrivacyPolicyPanel(bool blocking);
  void OpenPrivacyPolicyPanel();
  void AcceptPrivacyPolicy();
  void RejectPrivacyPolicy();
  void ContinueStartupAfterPrivacy();
  void InitializeAdsAfterPrivacyConsent();
  bool CanTouchAdSdkAfterPrivacyConsent();

  // Privacy: panel and disclosure texts (privacy/)
  void EnsureDefaultPrivacyComplianceInspectorData();
  void EnsurePrivacyUI();
  std::string BuildPrivacyPolicyText();
  std::string BuildInspectorPrivacyDisclosureText();
  void SetPrivacyButtonText(tv::Button* button, const std::string& text);
  void EnsurePrivacyMenuButton();
  // The names above as the default rows take them
  DisclosureNames CurrentDisclosureNames() const;

  // ---------------------------------------------------------------------------------
  // Ads: story triggers (ads/)
  // ---------------------------------------------------------------------------------
  void EnsureTapTapInterstitialAds();
  void TryShowTapTapInterstitialOnFirstGameScreen();
  tv::Routine TryShowTapTapInterstitialOnFirstGameScreenRoutine();
  void TryShowTapTapInterstitialForNode(const std::string& nodeId);
  // The controller's GrantPrivacyConsentAndInitialize, when there is a controller; called
  // only by InitializeAdsAfterPrivacyConsent, after its consent check
  void GrantPrivacyConsentToTapTapAds();
};

// FindComponentByName is instantiated for these kinds only (shell/)
extern template tv::Text* TovalenRovuvuDE::FindComponentByName<tv::Text>(const std::string&);
extern template tv::Image* TovalenRovuvuDE::FindComponentByName<tv::Image>(const std::string&);
extern template tv::Button* TovalenRovuvuDE::FindComponentByName<tv::Button>(const std::string&);
extern template tv::InputField* TovalenRovuvuDE::FindComponentByName<tv::InputField>(const std::string&);

}  // namespace tovalen
