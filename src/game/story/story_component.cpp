// The story component's own small members: setting help texts and the parser entry points.
#include "game/story/story_component.hpp"

#include "game/story/script_parser.hpp"

namespace tovalen {

namespace {

// Both pointers refer to string literals, so the text FindSettingHelp returns stays valid for the
// whole run and the caller must not free it.
struct SettingHelpEntry {
  const char* field;
  const char* text;
};

// Help texts shown beside settings by the scene tooling
constexpr SettingHelpEntry SettingHelp[] = {
    {"askNameBeforeNewGame", "点击开始游戏后先进入命名界面，再进入正文。"},
    {"defaultPlayerName", "玩家未输入时显示在输入框里的默认名字。"},
    {"mobileTouchMode", "开启后使用触摸点击推进，并避免一次触摸被识别成多次推进。PC 下仍可用鼠标点击。"},
    {"applySafeAreaOnMobile", "安卓手机横屏运行时自动避开刘海、圆角和系统手势安全区。"},
    {"lockLandscapeOnMobile", "移动端运行时锁定为横屏。Galgame 横屏显示更适合当前 UI。"},
    {"ignoreMultiTouchForAdvance", "防止双指、多指触摸误触发下一句。"},
    {"playIntroOnLaunch", "启动游戏后先播放片头动画。"},
    {"introDuration", "片头动画时长，默认 60 秒。"},
    {"allowSkipIntro", "允许点击 / 空格 / 回车 / Esc 跳过片头。"},
    {"playEndingAfterStory", "剧情结束后显示片尾。"},
    {"historyItemsPerPage", "历史记录每页最多显示几条。文字较长时会提前分页。"},
    {"historyCharsPerPage", "历史记录每页大约最多显示多少字符。用于避免一页内容过长被截断。"},
    {"enableCgGallery", "为主菜单提供 CG 鉴赏入口。"},
};

}  // namespace

const char* TovalenRovuvuDE::FindSettingHelp(std::string_view field) {
  for (const SettingHelpEntry& e : SettingHelp) {
    // Compares characters and length, not addresses, so case counts: "introDuration" finds its
    // row, "IntroDuration" falls through to null.
    if (field == e.field) return e.text;
  }
  return nullptr;
}

// The tovalen:: prefix is needed here and below: inside a member, the plain name would find the
// member itself, not the parser's free function.
void TovalenRovuvuDE::ParseScript(std::string_view txt) { tovalen::ParseScript(txt, nodes, nullptr, &scriptDefinitions); }

// Leaves nodes untouched; the caller gets the node by value and must store it.
VNNode TovalenRovuvuDE::ParseNode(std::string_view line) { return tovalen::ParseNode(line); }

// Pass the same pending and hasPending for successive lines, since some commands leave changes
// there for the next dialogue line.
void TovalenRovuvuDE::ParseCommand(std::string_view line, VNNode& node, VNLine& pending, bool& hasPending) {
  tovalen::ParseCommand(line, node, pending, hasPending);
}

void TovalenRovuvuDE::ParseDialogue(std::string_view raw, VNLine& d) { tovalen::ParseDialogue(raw, d); }

}  // namespace tovalen
