/*
 * Answers font queries by building a fontconfig pattern, matching it and checking what came back,
 * because fontconfig offers its nearest font rather than none. The constructor starts a thread
 * that initialises the library and fills the family set and the fallback chain. Each public query
 * joins that thread first, so afterwards the caller has those members to itself. Family, builtin
 * and style answers are cached for the resolver's life, so fonts installed later are not noticed.
 */
#include "engine/platform/desktop/fontconfig_resolver.hpp"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <system_error>

namespace tv {
namespace {

// Expects a name already folded: lower case, spaces gone, hyphens kept.
bool IsGenericFamily(const std::string& folded) {
  return folded == "sans-serif" || folded == "sans" || folded == "serif" || folded == "monospace" ||
         folded == "mono" || folded == "system-ui";
}

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// The strings fontconfig returns belong to the pattern; copying the path into the face lets it
// outlive the match.
FontFace FaceOf(FcPattern* match) {
  FontFace face;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
    face.file = reinterpret_cast<const char*>(file);
  }
  int index = 0;
  if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
  return face;
}

bool HasFamily(FcPattern* match, const std::string& folded) {
  FcChar8* name = nullptr;
  // A font may list several family names, for instance one per language; the loop ends at the
  // first index that has none.
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (FoldFamily(reinterpret_cast<const char*>(name)) == folded) return true;
  }
  return false;
}

bool HasChar(FcPattern* match, FcChar32 cp) {
  FcCharSet* cs = nullptr;
  // The set is borrowed from the pattern, so it is not destroyed here.
  return FcPatternGetCharSet(match, FC_CHARSET, 0, &cs) == FcResultMatch && cs && FcCharSetHasChar(cs, cp);
}

bool IsOutline(FcPattern* match) {
  FcBool outline = FcFalse;
  // A pattern that doesn't state the property counts as an outline font.
  return FcPatternGetBool(match, FC_OUTLINE, 0, &outline) != FcResultMatch || outline;
}

// Best match for a pattern after the configuration's substitutions
PatternPtr Match(FcPattern* pattern) {
  // Both substitutions have to run before FcFontMatch, and they modify the caller's pattern.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  PatternPtr match(FcFontMatch(nullptr, pattern, &result));
  if (result != FcResultMatch) match.reset();
  return match;
}

// Weight and slant are wishes: the result may differ in both, and in family too, so callers check
// what matters to them.
PatternPtr MatchFamily(const std::string& family, int weight, int slant) {
  PatternPtr pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, weight);
  FcPatternAddInteger(pattern.get(), FC_SLANT, slant);
  return Match(pattern.get());
}

// The face's own description (fontconfig's match result may carry synthetic styling)
PatternPtr DescribeFace(const FontFace& face) {
  PatternPtr pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FILE, reinterpret_cast<const FcChar8*>(face.file.c_str()));
  FcPatternAddInteger(pattern.get(), FC_INDEX, face.index);
  // Only the properties named here are present in the listed patterns.
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_WEIGHT, FC_SLANT, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern.get(), objects);
  FcObjectSetDestroy(objects);
  PatternPtr result;
  if (set) {
    // Duplicated because destroying the set frees the patterns it holds.
    if (set->nfont > 0) result.reset(FcPatternDuplicate(set->fonts[0]));
    FcFontSetDestroy(set);
  }
  return result;
}

// Accepts null, which DescribeFace gives when no installed font has that file and index.
std::string FamilyOf(FcPattern* description) {
  FcChar8* name = nullptr;
  if (description && FcPatternGetString(description, FC_FAMILY, 0, &name) == FcResultMatch) {
    return reinterpret_cast<const char*>(name);
  }
  return {};
}

}  // namespace

FontConfigResolver::FontConfigResolver() {
  // The thread starts in the body because loader_ is declared ahead of the members it fills; by
  // now they are all constructed.
  try {
    // With what every game asks for first: the fallback chain and the installed families
    loader_ = std::thread([this] {
      FcInit();
      InstalledFamilies();
      // Not FallbackChain(), which would make this thread join itself.
      BuildFallbackChain();
    });
  } catch (const std::system_error&) {
    // The families and the chain are then read by the first query that needs them, as their flags
    // are still false.
    FcInit();  // no thread to spare: loaded here
  }
}

// FcFini is left out on purpose: other users of fontconfig in the process (SDL_ttf does
// not, but a host application might) would lose their configuration
FontConfigResolver::~FontConfigResolver() { WaitUntilLoaded(); }

void FontConfigResolver::WaitUntilLoaded() {
  // After the first join the thread is no longer joinable, so later calls return at once. The
  // destructor needs this too: destroying a joinable std::thread ends the program.
  if (loader_.joinable()) loader_.join();
}

std::string FontConfigResolver::ResolveFamily(const std::string& family) {
  WaitUntilLoaded();
  std::string folded = FoldFamily(family);
  if (folded.empty()) return {};
  // Empty answers are cached as well, so a missing family is looked up once.
  if (auto it = familyCache_.find(folded); it != familyCache_.end()) return it->second;
  std::string path;
  // A family no installed font has never resolves, whatever fontconfig would put in its
  // place: answered without a match, which costs as much as the configuration is long
  if (!IsGenericFamily(folded) && !InstalledFamilies().contains(folded)) {
    familyCache_[folded] = path;
    return path;
  }
  if (PatternPtr match = MatchFamily(family, FC_WEIGHT_REGULAR, FC_SLANT_ROMAN)) {
    // A substitute from another family is refused by comparing names. Generic names skip that
    // test, since "sans-serif" is answered by a font with a name of its own.
    if (IsOutline(match.get()) && (IsGenericFamily(folded) || HasFamily(match.get(), folded))) {
      path = FaceOf(match.get()).ToPath();
    }
  }
  familyCache_[folded] = path;
  return path;
}

const std::set<std::string>& FontConfigResolver::InstalledFamilies() {
  if (installedFamiliesRead_) return installedFamilies_;
  // A flag rather than a test for emptiness, so a system without fonts is not listed again on each
  // call.
  installedFamiliesRead_ = true;
  PatternPtr pattern(FcPatternCreate());
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern.get(), objects);
  FcObjectSetDestroy(objects);
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* name = nullptr;
    for (int k = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, k, &name) == FcResultMatch; ++k) {
      installedFamilies_.insert(FoldFamily(reinterpret_cast<const char*>(name)));
    }
  }
  if (set) FcFontSetDestroy(set);
  return installedFamilies_;
}

std::string FontConfigResolver::ResolveBuiltin(const std::string& name) {
  WaitUntilLoaded();
  if (auto it = builtinCache_.find(name); it != builtinCache_.end()) return it->second;
  // "Arial.ttf" names a family by its file; the system's own sans-serif stands in
  std::string family = name;
  // Cuts at the last dot: "Arial.ttf" becomes "Arial".
  if (std::size_t dot = family.rfind('.'); dot != std::string::npos) family.resize(dot);
  std::string path = ResolveFamily(family);
  for (const char* standIn : {"Liberation Sans", "DejaVu Sans", "sans-serif"}) {
    if (!path.empty()) break;
    path = ResolveFamily(standIn);
  }
  // Last resort: the chain's first face, or an empty path when the chain is empty too.
  if (path.empty() && !FallbackChain().empty()) path = FallbackChain().front().ToPath();
  builtinCache_[name] = path;
  return path;
}

const std::vector<FontFace>& FontConfigResolver::FallbackChain() {
  WaitUntilLoaded();
  return BuildFallbackChain();
}

const std::vector<FontFace>& FontConfigResolver::BuildFallbackChain() {
  if (chainBuilt_) return chain_;
  chainBuilt_ = true;
  // Takes ownership of the match and keeps it only if it really has the probe character. One font
  // may win several of the searches below; it then keeps its earliest place.
  auto add = [this](PatternPtr match, FcChar32 probe) {
    if (!match || !IsOutline(match.get()) || !HasChar(match.get(), probe)) return;
    FontFace face = FaceOf(match.get());
    if (face.valid() && std::find(chain_.begin(), chain_.end(), face) == chain_.end()) chain_.push_back(face);
  };
  {
    // Chinese first: the text of the game is Chinese, and its punctuation is full width
    PatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcPatternAddLangSet(pattern.get(), FC_LANG, langs);
    // The pattern holds its own copy, so the set can go right away; the same goes for the
    // character set below.
    FcLangSetDestroy(langs);
    add(Match(pattern.get()), 0x4E2D);
  }
  add(MatchFamily("sans-serif", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN), 'A');
  {
    PatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("emoji"));
    FcCharSet* cs = FcCharSetCreate();
    FcCharSetAddChar(cs, 0x1F600);
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, cs);
    FcCharSetDestroy(cs);
    add(Match(pattern.get()), 0x1F600);
  }
  return chain_;
}

std::vector<FontFace> FontConfigResolver::AllOutlineFaces() {
  WaitUntilLoaded();
  std::vector<FontFace> chinese, others;
  PatternPtr pattern(FcPatternCreate());
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_OUTLINE, FC_CHARSET, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern.get(), objects);
  FcObjectSetDestroy(objects);
  for (int i = 0; set && i < set->nfont; ++i) {
    FcPattern* font = set->fonts[i];
    if (!IsOutline(font)) continue;
    FontFace face = FaceOf(font);
    // Faces that have U+4E2D go to the front group. Sorting each group makes the order independent
    // of fontconfig's listing.
    if (face.valid()) (HasChar(font, 0x4E2D) ? chinese : others).push_back(face);
  }
  if (set) FcFontSetDestroy(set);
  std::sort(chinese.begin(), chinese.end());
  std::sort(others.begin(), others.end());
  chinese.insert(chinese.end(), others.begin(), others.end());
  return chinese;
}

StyledFace FontConfigResolver::StyledVariant(const FontFace& regular, bool bold, bool italic) {
  WaitUntilLoaded();
  StyledFace styled{regular, bold, italic};
  if (!bold && !italic) return styled;
  // The style packs into two bits: bold 1, italic 2, both 3.
  auto key = std::make_pair(regular, (bold ? 1 : 0) | (italic ? 2 : 0));
  if (auto it = styleCache_.find(key); it != styleCache_.end()) return it->second;
  std::string family = FamilyOf(DescribeFace(regular).get());
  if (!family.empty()) {
    PatternPtr match = MatchFamily(family, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR,
                                   italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FontFace candidate = match ? FaceOf(match.get()) : FontFace{};
    PatternPtr own = candidate.valid() ? DescribeFace(candidate) : nullptr;
    // Without this, a font from another family could replace the regular face just for being bold.
    if (own && HasFamily(own.get(), FoldFamily(family))) {
      int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
      FcPatternGetInteger(own.get(), FC_WEIGHT, 0, &weight);
      FcPatternGetInteger(own.get(), FC_SLANT, 0, &slant);
      // Demibold is enough to count as bold, and below any slant but roman counts as italic,
      // oblique included.
      bool realBold = weight >= FC_WEIGHT_DEMIBOLD;
      bool realItalic = slant != FC_SLANT_ROMAN;
      // Taken only when it adds no style that was not asked for
      if ((bold || !realBold) && (italic || !realItalic)) {
        // Asked for bold italic in a family with only a real bold, this takes the bold face and
        // synthesises the italic. Asked for bold where only a bold italic exists, the candidate is
        // refused and the regular face stays, with synthetic bold.
        styled.face = candidate;
        styled.syntheticBold = bold && !realBold;
        styled.syntheticItalic = italic && !realItalic;
      }
    }
  }
  styleCache_[key] = styled;
  return styled;
}

}  // namespace tv
