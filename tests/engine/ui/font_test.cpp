/*
 * Checks font lookup through a replaceable resolver, for family lists and for builtin names,
 * including what a font holds when nothing is found.
 */
#include "engine/ui/font.hpp"

#include <gtest/gtest.h>

#include <map>

namespace tv {
namespace {

// An empty path means "not found". Testing contains first keeps operator[] from inserting an entry
// for each missed name.
class TableResolver : public FontResolver {
 public:
  std::map<std::string, std::string> families, builtins;
  std::string ResolveFamily(const std::string& f) override { return families.contains(f) ? families[f] : ""; }
  std::string ResolveBuiltin(const std::string& n) override { return builtins.contains(n) ? builtins[n] : ""; }
};

TEST(Font, DynamicFontTakesTheFirstFoundFamilyAndKeepsTheRestForFallback) {
  TableResolver r;
  r.families = {{"Noto Sans CJK SC", "/f/noto.ttc"}, {"Arial", "/f/dejavu.ttf"}, {"SimHei", "/f/noto.ttc"}};
  // The first name is unknown, SimHei gives noto.ttc, Noto Sans CJK SC gives the same path and is
  // dropped as a duplicate, and Arial adds dejavu.ttf. All four requested names stay in families.
  auto font = Font::CreateDynamicFontFromOSFont({"Microsoft YaHei", "SimHei", "Noto Sans CJK SC", "Arial"}, 24, &r);
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(font->resolved);
  EXPECT_EQ(font->resolvedPath, "/f/noto.ttc");
  EXPECT_EQ(font->resolvedPaths, (std::vector<std::string>{"/f/noto.ttc", "/f/dejavu.ttf"}));
  EXPECT_EQ(font->size, 24);
  EXPECT_EQ(font->families.size(), 4u);
  EXPECT_FALSE(font->isBuiltin());

  auto none = Font::CreateDynamicFontFromOSFont({"Nope"}, 24, &r);
  EXPECT_FALSE(none->resolved);
  EXPECT_TRUE(none->resolvedPath.empty());
}

TEST(Font, BuiltinAndCurrentResolver) {
  SetCurrentFontResolver(nullptr);
  auto unresolved = Font::GetBuiltin("Arial.ttf");
  ASSERT_NE(unresolved, nullptr);
  EXPECT_FALSE(unresolved->resolved);
  EXPECT_EQ(unresolved->builtinName, "Arial.ttf");

  TableResolver r;
  r.builtins = {{"Arial.ttf", "/f/sans.ttf"}};
  SetCurrentFontResolver(&r);
  auto font = Font::GetBuiltin("Arial.ttf");
  EXPECT_TRUE(font->resolved);
  EXPECT_EQ(font->resolvedPath, "/f/sans.ttf");
  EXPECT_TRUE(font->isBuiltin());
  // The resolver was registered by address and is a local, so it is unregistered before it goes
  // out of scope.
  SetCurrentFontResolver(nullptr);
}

}  // namespace
}  // namespace tv
