// The texts of a new game: its story, its privacy texts with marked placeholders and a
// short read-me for the author.
#include "app/new_game/new_game.hpp"

namespace tovalen::app {

namespace {

// Every place the author must fill in before publishing carries this mark
constexpr const char* Fill = "【待设置 ";

}  // namespace

// The prologue's choices lead to river or home, and its NEXT also names river. The ids must match
// the NODE lines, and the names after BG, BGM and in the brackets must match the entries in
// StorySettings.
std::string NewGameStory(const NewGameOptions& options) {
  // Only the title is inserted; the rest is a raw string, written to the file as it stands,
  // including its comment lines. A closing round bracket followed by a double quote would end it
  // early.
  return "// 《" + options.title + R"(》——由 tovalen new 写出的小故事。
// 改这个文件，再用 tovalen play --game 游戏文件夹 看效果；写法见 docs/story-script.md。
// 节点：#NODE 编号 | 标题 | NEXT 下一个节点
// 命令：@BG 背景  @BGM 音乐  @AMB 环境音  @SFX 音效  @CLEAR 清空立绘  @CHOICE 选项 -> 节点
// 对白：名字：台词；带立绘：名字[立绘编号,位置,表情]：台词；不带冒号的一行是旁白。

#NODE prologue | 序章 早晨 | NEXT river
@BG 小屋
@BGM theme
清晨的阳光从窗帘的缝里照进来。
旁白：今天是你搬到这座小镇的第一天。
门外传来轻轻的敲门声。
小雨[xiaoyu,Center,normal]：早上好！你就是新搬来的邻居吧？
【玩家名】：是我。你好。
小雨[xiaoyu,Center,smile]：我叫小雨，住在隔壁。
小雨[xiaoyu,Center,smile]：【玩家名】，要不要一起去河边走走？
// 选项挂在下一行上：这一行只显示选项按钮，它自己的文字不显示
@CHOICE 好啊，一起去 -> river
@CHOICE 下次吧，我先整理行李 -> home
小雨[xiaoyu,Center,smile]：（等你回答）

#NODE river | 河边
@CLEAR
@BG 河边
小雨[xiaoyu,Left,smile]：这条河，夏天的晚上会有很多萤火虫。
【玩家名】：真想快点看到。
小雨[xiaoyu,Left,normal]：那就说好了，夏天一起来。
你们沿着河岸慢慢走，风里有青草的味道。

#NODE home | 小屋
@CLEAR
小雨[xiaoyu,Right,normal]：那我不打扰啦，有事随时来找我。
你关上门，打开第一个纸箱。
纸箱最上面，是一张你很久以前写给自己的信。
)";
}

std::string NewGamePrivacyPolicy(const NewGameOptions& options) {
  std::string game = "《" + options.title + "》";
  // Fill only opens a mark, so the text joined after it has to close it with 】.
  return game + "隐私政策\n\n" + Fill + "更新日期】\n\n" + game + "（以下简称“本游戏”）由" + Fill +
         "开发者名称】开发。本游戏是一款单机视觉小说。\n\n"
         "一、我们收集哪些信息\n\n"
         "本游戏不收集、不上传您的任何个人信息。存档、最近一次输入的名字和您是否同意本政策的记录只保存在您的设备上。\n\n"
         "二、第三方 SDK\n\n"
         "本游戏没有接入第三方 SDK。" + Fill + "如果接入了广告或其他 SDK，在这里写明它们的名称、用途和收集的信息，"
         "并同步修改 ThirdPartySDKDisclosure.txt】\n\n"
         "三、联系我们\n\n" + Fill + "联系方式，例如电子邮箱】\n";
}

std::string NewGameSdkDisclosure() {
  // The std::string comes first because two plain literals or pointers cannot be joined with +.
  return std::string("接入第三方 SDK 情况说明\n\n本游戏没有接入第三方 SDK。\n\n") + Fill +
         "接入 SDK 后，在这里逐一列出：SDK 名称、提供方、用途、收集的信息、隐私政策链接】\n";
}

std::string NewGameReadme(const NewGameOptions& options) {
  // The paths in the table repeat those WriteNewGame uses; rename them in both places.
  return "# " + options.title + R"(

Made with `tovalen new`. Play it:

    tovalen play --game .

| file | what |
|---|---|
| `resources/Tovalen_AllRoutes.txt` | the story script (docs/story-script.md) |
| `scene/default.scene.json` | screens, settings and registries (docs/making-a-game.md) |
| `resources/Backgrounds/`, `Portraits/`, `Audio/` | placeholder pictures and sound: replace them |
| `resources/PrivacyPolicy.txt`, `ThirdPartySDKDisclosure.txt` | privacy texts: fill in every 【待设置 …】 |
| `resources/Fonts/` | put a .ttf/.otf here and every label uses it first |

Check it with `tovalen lint --game .`; before publishing, `tovalen lint --game . --publish`
(docs/publishing.md). Translate it with `tovalen translate . en`, which writes
`translations/en.po` (docs/translations.md).
)";
}

}  // namespace tovalen::app
