/*
 * Gathers the characters a game can show, cuts fonts down to them and finds system fonts to cut.
 * GameCharacters returns a sorted string of code points, which SubsetFont and FontCoverage take
 * together with a font file and a face index. Both reach HarfBuzz through function pointers looked
 * up once at run time, so they test the loader's error text before calling any of them. SystemFont
 * uses fontconfig instead, and its path and index fit the parameters of those two.
 */
#include "app/export/font_subset.hpp"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <harfbuzz/hb-subset.h>

#include <algorithm>
#include <set>

#include "app/export/export_folder.hpp"
#include "app/export/code_characters.hpp"
#include "engine/text/utf8.hpp"
#include "game/translation/po_file.hpp"

namespace tovalen::app {

namespace {

// Matched against the end of the path with case kept: notes.txt is read, NOTES.TXT is not.
constexpr const char* TextSuffixes[] = {".txt", ".json", ".md", ".csv", ".xml", ".bytes"};
// Full-width forms and common CJK punctuation a player may type into the name field
constexpr const char* TypedPunctuation = "　、。，．：；？！“”‘’（）《》〈〉【】「」『』…—～·";

// DecodeNext moves i forward, so the loop has no step of its own. U+FFFD is dropped as the mark of
// undecodable bytes, and control characters (below 0x20, 0x7F, 0x80 to 0x9F) are dropped because
// they need no glyph; a line break in a text therefore adds nothing.
void AddUtf8(std::set<char32_t>& set, const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = tv::text::DecodeNext(text, i);
    if (c == 0xFFFD) continue;
    if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0)) set.insert(c);
  }
}

// HarfBuzz's subsetter, loaded once; the functions an export uses
struct HarfBuzz {
  // decltype takes each signature from HarfBuzz's header without linking to the function, so calls
  // through the pointers are still type-checked.
  decltype(&hb_blob_create_from_file_or_fail) blobFromFile = nullptr;
  decltype(&hb_blob_destroy) blobDestroy = nullptr;
  decltype(&hb_blob_get_data) blobData = nullptr;
  decltype(&hb_face_create) faceCreate = nullptr;
  decltype(&hb_face_destroy) faceDestroy = nullptr;
  decltype(&hb_face_reference_blob) faceBlob = nullptr;
  decltype(&hb_face_collect_unicodes) collectUnicodes = nullptr;
  decltype(&hb_set_create) setCreate = nullptr;
  decltype(&hb_set_destroy) setDestroy = nullptr;
  decltype(&hb_set_has) setHas = nullptr;
  decltype(&hb_set_add) setAdd = nullptr;
  decltype(&hb_set_clear) setClear = nullptr;
  decltype(&hb_set_invert) setInvert = nullptr;
  decltype(&hb_subset_input_create_or_fail) inputCreate = nullptr;
  decltype(&hb_subset_input_destroy) inputDestroy = nullptr;
  decltype(&hb_subset_input_unicode_set) inputUnicodes = nullptr;
  decltype(&hb_subset_input_set) inputSet = nullptr;
  decltype(&hb_subset_input_set_flags) inputFlags = nullptr;
  decltype(&hb_subset_or_fail) subset = nullptr;
  // Empty only when every pointer above was found; otherwise some or all are null and must not be
  // called.
  std::string error;

  // The library is loaded on the first call and the result kept for the rest of the run, a failure
  // included.
  static const HarfBuzz& Get() {
    static HarfBuzz hb = Load();
    return hb;
  }

 private:
  static HarfBuzz Load() {
    HarfBuzz hb;
    void* lib = ::dlopen("libharfbuzz-subset.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      hb.error = "cannot load HarfBuzz's subsetter (libharfbuzz-subset.so.0; tools/setup installs it): " +
                 std::string(::dlerror());
      return hb;
    }
    bool ok = true;
    // Casts each symbol to the type of the field it fills. A missing one only clears ok, so the
    // lookups go on and a single message covers them all. The library is left open, since the
    // pointers lead into it.
    auto get = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(::dlsym(lib, name));
      if (!fn) ok = false;
    };
    get(hb.blobFromFile, "hb_blob_create_from_file_or_fail");
    get(hb.blobDestroy, "hb_blob_destroy");
    get(hb.blobData, "hb_blob_get_data");
    get(hb.faceCreate, "hb_face_create");
    get(hb.faceDestroy, "hb_face_destroy");
    get(hb.faceBlob, "hb_face_reference_blob");
    get(hb.collectUnicodes, "hb_face_collect_unicodes");
    get(hb.setCreate, "hb_set_create");
    get(hb.setDestroy, "hb_set_destroy");
    get(hb.setHas, "hb_set_has");
    get(hb.setAdd, "hb_set_add");
    get(hb.setClear, "hb_set_clear");
    get(hb.setInvert, "hb_set_invert");
    get(hb.inputCreate, "hb_subset_input_create_or_fail");
    get(hb.inputDestroy, "hb_subset_input_destroy");
    get(hb.inputUnicodes, "hb_subset_input_unicode_set");
    get(hb.inputSet, "hb_subset_input_set");
    get(hb.inputFlags, "hb_subset_input_set_flags");
    get(hb.subset, "hb_subset_or_fail");
    if (!ok) hb.error = "HarfBuzz's subsetter lacks a function this export needs (HarfBuzz 6 or later)";
    return hb;
  }
};

// A face of a file, destroyed with its blob
struct Face {
  const HarfBuzz& hb;
  hb_face_t* face = nullptr;
  // The face stays null when the file cannot be opened, which callers must check. hb_face_create
  // takes its own reference to the blob, so the one held here is released at once and the data
  // lives as long as the face.
  Face(const HarfBuzz& h, const std::filesystem::path& file, unsigned index) : hb(h) {
    hb_blob_t* blob = hb.blobFromFile(file.c_str());
    if (!blob) return;
    face = hb.faceCreate(blob, index);
    hb.blobDestroy(blob);
  }
  ~Face() {
    if (face) hb.faceDestroy(face);
  }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
};

}  // namespace

// Goes by block, not by use: the comma U+3001 counts, but the curly quote U+201C does not,
// although Chinese text uses it too.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// The set makes the result sorted and free of duplicates, so FontCoverage counts each character
// once. A file that cannot be read adds nothing.
std::u32string GameCharacters(const std::filesystem::path& gameDir) {
  std::set<char32_t> set;
  for (char32_t c = 0x20; c < 0x7F; ++c) set.insert(c);
  AddUtf8(set, TypedPunctuation);
  AddUtf8(set, CodeCharacters());
  for (const char* folder : {"scene", "resources", "data"}) {
    for (const std::string& rel : FilesBelow(gameDir / folder)) {
      const bool text = std::any_of(std::begin(TextSuffixes), std::end(TextSuffixes),
                                    [&](const char* s) { return rel.ends_with(s); });
      std::string bytes;
      if (text && ReadBytes(gameDir / folder / rel, &bytes)) AddUtf8(set, bytes);
    }
  }
  // What the translations show (the export refuses a malformed one before it gets here)
  for (const std::string& rel : TranslationFiles(gameDir)) {
    std::string bytes;
    if (!ReadBytes(gameDir / rel, &bytes)) continue;
    for (const PoEntry& e : ReadPoFile(bytes).file.entries) {
      if (!e.obsolete) AddUtf8(set, e.translation);
    }
  }
  return std::u32string(set.begin(), set.end());
}

// On false, error holds the reason. On success out holds a complete font file with the one face,
// even when the source was a collection.
bool SubsetFont(const std::filesystem::path& file, unsigned index, const std::u32string& chars, std::string* out,
                std::string* error) {
  const HarfBuzz& hb = HarfBuzz::Get();
  if (!hb.error.empty()) {
    *error = hb.error;
    return false;
  }
  Face source(hb, file, index);
  if (!source.face) {
    *error = "cannot read the font " + file.string();
    return false;
  }
  hb_subset_input_t* input = hb.inputCreate();
  if (!input) {
    *error = "out of memory";
    return false;
  }
  // This set belongs to the input and is freed with it, so it has no destroy call here.
  hb_set_t* unicodes = hb.inputUnicodes(input);
  for (char32_t c : chars) hb.setAdd(unicodes, static_cast<hb_codepoint_t>(c));
  // Every layout feature and every name kept: the text draws as it does with the whole font
  for (hb_subset_sets_t kind : {HB_SUBSET_SETS_LAYOUT_FEATURE_TAG, HB_SUBSET_SETS_NAME_ID, HB_SUBSET_SETS_NAME_LANG_ID}) {
    // A new input already holds a default selection. Clearing it first and then inverting the
    // empty set selects every value; inverting the defaults would drop exactly those.
    hb_set_t* s = hb.inputSet(input, kind);
    hb.setClear(s);
    hb.setInvert(s);
  }
  // Keeps the outline of glyph 0, so a character the font lacks still draws the font's own
  // missing-glyph shape instead of a blank.
  hb.inputFlags(input, HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
  hb_face_t* cut = hb.subset(source.face, input);
  // Released before the result is checked, so the failure path needs no cleanup of its own.
  hb.inputDestroy(input);
  if (!cut) {
    *error = "HarfBuzz could not cut the font " + file.string();
    return false;
  }
  hb_blob_t* blob = hb.faceBlob(cut);
  unsigned length = 0;
  const char* data = hb.blobData(blob, &length);
  // The bytes belong to the blob, so they are copied before it is destroyed.
  out->assign(data ? data : "", data ? length : 0);
  hb.blobDestroy(blob);
  hb.faceDestroy(cut);
  if (out->empty()) *error = "HarfBuzz made an empty font from " + file.string();
  return !out->empty();
}

// Returns 0 both when the face maps none of the characters and when HarfBuzz or the font cannot be
// loaded.
std::size_t FontCoverage(const std::filesystem::path& file, unsigned index, const std::u32string& chars) {
  const HarfBuzz& hb = HarfBuzz::Get();
  if (!hb.error.empty()) return 0;
  Face face(hb, file, index);
  if (!face.face) return 0;
  hb_set_t* mapped = hb.setCreate();
  hb.collectUnicodes(face.face, mapped);
  std::size_t n = 0;
  for (char32_t c : chars) n += hb.setHas(mapped, static_cast<hb_codepoint_t>(c)) ? 1 : 0;
  hb.setDestroy(mapped);
  return n;
}

std::filesystem::path SystemFont(bool cjk, unsigned* index) {
  *index = 0;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return {};
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(cjk ? "sans-serif:lang=zh-cn" : "sans-serif:lang=en"));
  // FcFontMatch expects both substitutions first: the configuration's rules, then defaults for
  // what is still unset. It returns the nearest font, which need not cover the language asked for.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::filesystem::path path;
  FcChar8* file = nullptr;
  int face = 0;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    // The string belongs to the match, so it is copied into path before the match is destroyed.
    path = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &face) == FcResultMatch && face > 0) *index = static_cast<unsigned>(face);
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return path;
}

}  // namespace tovalen::app
