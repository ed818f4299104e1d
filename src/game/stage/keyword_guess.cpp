// Keyword guessing: descriptive background ids mapped onto the twelve stock backgrounds,
// and the two containment matchers shared with the scene music rules.
//
// Containment is ordinal on UTF-8 bytes, which for valid text is the same as comparing
// UTF-16 code units: a UTF-8 sequence only ever matches at code-point boundaries.
#include <string_view>

#include "engine/text/utf8.hpp"
#include "game/stage/keyword_guess.hpp"
#include "game/story/story_component.hpp"

namespace tovalen {

namespace {

constexpr std::string_view CafeInterior = "Backgrounds/01_cafe_interior";
constexpr std::string_view CityStreetDusk = "Backgrounds/02_city_street_dusk";
constexpr std::string_view RainyNightStreet = "Backgrounds/03_rainy_night_street";

struct GuessGroup {
  std::vector<std::string> keys;
  std::string_view path;  // empty: the street group, resolved with the night group
};

// Tested in this order; the first group with a contained key decides
const std::vector<GuessGroup>& GuessGroups() {
  static const std::vector<GuessGroup> groups = {
      {{"小满烘焙", "烘焙店", "面包", "甜品"}, "Backgrounds/06_bakery_interior"},
      {{"地铁", "车站", "火车站", "站台", "候车", "临江地铁线", "南桥路地铁站"}, "Backgrounds/10_train_station"},
      {{"diz工作室", "音乐", "录音", "试播", "直播", "琴", "吉他"}, "Backgrounds/09_music_studio"},
      {{"舞台", "排练", "后台", "剧场", "演出", "小舞台"}, "Backgrounds/08_backstage"},
      {{"旧办公室", "旧书", "资料室", "档案", "书店", "旧档案"}, "Backgrounds/07_old_bookstore"},
      {{"法律援助", "法务", "律师", "合同", "咨询室"}, "Backgrounds/05_legal_aid_office"},
      {{"社区", "居民", "志愿", "物资", "急救", "安置", "活动室", "救助"}, "Backgrounds/11_community_center"},
      {{"公司", "互联网公司", "会议室", "办公", "项目会议", "商务"}, "Backgrounds/12_office_meeting_room"},
      {{"za住处", "住处", "客房", "二楼", "房间", "走廊", "卧室"}, "Backgrounds/04_apartment_room"},
      {{"街", "路", "门外", "门口", "公交", "后巷", "后门", "江边", "步道", "观景台", "市集", "市场", "街口",
        "回店路上", "杂货铺"},
       ""},
      {{"生活馆", "栖汀", "吧台", "一楼", "厨房", "活动区", "靠窗", "员工餐", "六个人的桌子", "窗边"}, CafeInterior},
  };
  return groups;
}

// Turns a street into the rainy night street; alone it decides nothing
const std::vector<std::string>& NightKeys() {
  static const std::vector<std::string> keys = {"雨", "雨夜", "夜", "晚上", "深夜", "夜里", "凌晨"};
  return keys;
}

// The six separators of a keyword list; a line break is not one
constexpr std::u32string_view KeywordSeparators = U"|\uFF0C,;\uFF1B ";

}  // namespace

std::string TovalenRovuvuDE::GuessBackgroundResourcePath(const std::string& id) {
  if (id.empty()) return std::string(CafeInterior);
  for (const GuessGroup& group : GuessGroups()) {
    if (!ContainsAny(id, group.keys)) continue;
    if (!group.path.empty()) return std::string(group.path);
    return std::string(ContainsAny(id, NightKeys()) ? RainyNightStreet : CityStreetDusk);
  }
  return std::string(CafeInterior);
}

bool IsDefaultBackgroundGuess(const std::string& id) {
  for (const GuessGroup& group : GuessGroups()) {
    if (TovalenRovuvuDE::ContainsAny(id, group.keys)) return false;
  }
  return true;
}

bool TovalenRovuvuDE::KeywordMatch(const std::string& id, const std::string& keywordText) {
  for (const std::string& piece : tv::text::SplitAny(keywordText, KeywordSeparators)) {
    if (!piece.empty() && tv::text::Contains(id, piece)) return true;
  }
  return false;
}

bool TovalenRovuvuDE::ContainsAny(const std::string& id, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    if (!key.empty() && tv::text::Contains(id, key)) return true;
  }
  return false;
}

}  // namespace tovalen
