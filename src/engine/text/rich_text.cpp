/*
 * Turns label markup into UTF-16 text with styled runs, and maps a count of visible units back to
 * a byte offset in the source. Tokenize does the groundwork in two passes: it cuts the source into
 * text and tag tokens, then pairs end tags with start tags. ParseRichText and
 * SourcePrefixOfVisible both walk its tokens and show an unpaired tag as text, so they have to
 * keep the same idea of what is visible.
 */
#include "engine/text/rich_text.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/text/utf8.hpp"

namespace tv {
namespace {

enum class TagKind : std::uint8_t { Bold, Italic, Color, Size, NoParse };

// Tokens cover the source in order without gaps. color and size hold a value only on a start tag
// of that kind, and matched stays false until the tag's partner is found.
struct Token {
  std::size_t begin = 0;  // byte range in the source
  std::size_t end = 0;
  bool isTag = false;
  bool closing = false;
  TagKind kind = TagKind::Bold;
  Color color;
  int size = 0;
  bool matched = false;
};

constexpr std::string_view NoParseOpen = "<noparse>";
constexpr std::string_view NoParseClose = "</noparse>";

Token TextToken(std::size_t begin, std::size_t end) {
  Token t;
  t.begin = begin;
  t.end = end;
  return t;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Folds only a, and only its ASCII letters, so lowerB must already be lower case.
bool EqualsLower(std::string_view a, std::string_view lowerB) {
  if (a.size() != lowerB.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != lowerB[i]) return false;
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Removes one pair of equal quotes; a lone or mismatched quote stays and makes the value fail to
// parse later.
std::string_view StripQuotes(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

// A whole decimal number, as std::from_chars reads it
bool ParseDecimal(std::string_view v, double* value) {
#if !defined(__cpp_lib_to_chars)
  // A C++ library that reads no floating point with from_chars (the browser build's): strtod,
  // without what it takes beyond from_chars (leading blanks, '+', hexadecimal)
  if (v.empty() || v.front() == '+' || std::isspace(static_cast<unsigned char>(v.front())) ||
      v.find_first_of("xX") != std::string_view::npos) {
    return false;
  }
  std::string text(v);
  char* end = nullptr;
  *value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
#else
  auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), *value);
  return ec == std::errc() && ptr == v.data() + v.size() && !v.empty();
#endif
}

std::optional<int> ParseSize(std::string_view v) {
  v = StripQuotes(v);
  double value = 0;
  if (!ParseDecimal(v, &value)) return std::nullopt;
  // Written as a negated range so that NaN fails too. The test comes before rounding: 0.9 is
  // refused although it would round to 1, while 12.5 passes and becomes 13.
  if (!(value >= 1 && value <= 10000)) return std::nullopt;
  return static_cast<int>(std::lround(value));
}

// Parses the tag whose '<' is at `lt`; on success fills the token and returns true
bool ParseTag(std::string_view s, std::size_t lt, Token& tok) {
  // Stopping at a second '<' keeps a stray one from swallowing a real tag: in "a < b <i>" the
  // first '<' is refused and the scan still reaches "<i>".
  std::size_t gt = lt + 1;
  while (gt < s.size() && s[gt] != '>' && s[gt] != '<') ++gt;
  if (gt >= s.size() || s[gt] != '>') return false;
  std::string_view body = s.substr(lt + 1, gt - lt - 1);
  // The token is partly filled even when the tag is refused further down, so a caller must drop it
  // on false.
  tok.begin = lt;
  tok.end = gt + 1;
  tok.isTag = true;
  if (!body.empty() && body.front() == '/') {
    tok.closing = true;
    body.remove_prefix(1);
    if (EqualsLower(body, "b")) tok.kind = TagKind::Bold;
    else if (EqualsLower(body, "i")) tok.kind = TagKind::Italic;
    else if (EqualsLower(body, "color")) tok.kind = TagKind::Color;
    else if (EqualsLower(body, "size")) tok.kind = TagKind::Size;
    else return false;
    return true;
  }
  std::size_t eq = body.find('=');
  std::string_view name = body.substr(0, eq);
  std::string_view value = eq == std::string_view::npos ? std::string_view{} : body.substr(eq + 1);
  // Without '=' only b and i can open; a bare "<color>" is refused, and so is "<b=1>", which falls
  // through to the end.
  if (eq == std::string_view::npos) {
    if (EqualsLower(name, "b")) tok.kind = TagKind::Bold;
    else if (EqualsLower(name, "i")) tok.kind = TagKind::Italic;
    else return false;
    return true;
  }
  if (EqualsLower(name, "color")) {
    std::optional<Color> c = ParseColorValue(StripQuotes(value));
    if (!c) return false;
    tok.kind = TagKind::Color;
    tok.color = *c;
    return true;
  }
  if (EqualsLower(name, "size")) {
    std::optional<int> size = ParseSize(value);
    if (!size) return false;
    tok.kind = TagKind::Size;
    tok.size = *size;
    return true;
  }
  return false;
}

void AppendUtf16(std::u16string& out, std::string_view utf8) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = text::DecodeNext(utf8, i);
    if (cp >= 0x10000) {
      // Splits a code point beyond 16 bits into a surrogate pair: U+1F600 leaves 0xF600, whose top
      // bits give 0xD83D and low ten bits 0xDE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
}

void AddRun(StyledText& out, std::string_view utf8, const RichTextStyle& style) {
  if (utf8.empty()) return;
  int begin = static_cast<int>(out.text.size());
  AppendUtf16(out.text, utf8);
  int end = static_cast<int>(out.text.size());
  // Joins neighbours of equal style. In "a<b>c" the unclosed tag is a token of its own, yet all
  // three pieces end up in one run.
  if (!out.runs.empty() && out.runs.back().end == begin && out.runs.back().style == style) {
    out.runs.back().end = end;
  } else {
    out.runs.push_back({begin, end, style});
  }
}

struct NamedColor {
  std::string_view name;
  Color color;
};

constexpr std::array<NamedColor, 23> kNamedColors{{
    {"aqua", {0, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"brown", {0.647f, 0.165f, 0.165f, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"darkblue", {0, 0, 0.627f, 1}},
    {"fuchsia", {1, 0, 1, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"green", {0, 0.5f, 0, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
    {"lime", {0, 1, 0, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"maroon", {0.5f, 0, 0, 1}},
    {"navy", {0, 0, 0.5f, 1}},
    {"olive", {0.5f, 0.5f, 0, 1}},
    {"orange", {1, 0.647f, 0, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}},
    {"red", {1, 0, 0, 1}},
    {"silver", {0.753f, 0.753f, 0.753f, 1}},
    {"teal", {0, 0.5f, 0.5f, 1}},
    {"white", {1, 1, 1, 1}},
    {"yellow", {1, 0.922f, 0.016f, 1}},
}};

}  // namespace

// Six hex digits leave alpha at 1, so "#FF8000" gives 1, 128/255, 0, 1. Names are compared without
// regard to ASCII case.
std::optional<Color> ParseColorValue(std::string_view v) {
  if (!v.empty() && v.front() == '#') {
    std::string_view hex = v.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    std::array<float, 4> channels{0, 0, 0, 1};
    for (std::size_t c = 0; c < hex.size() / 2; ++c) {
      int hi = HexDigit(hex[c * 2]);
      int lo = HexDigit(hex[c * 2 + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
  }
  for (const NamedColor& nc : kNamedColors) {
    if (EqualsLower(v, nc.name)) return nc.color;
  }
  return std::nullopt;
}

namespace {

// Text stretches and candidate tags of the source, each tag marked when it is honoured
std::vector<Token> Tokenize(std::string_view s) {
  std::vector<Token> tokens;
  std::size_t textStart = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '<') continue;
    // Everything up to the next end tag is text, tags included
    if (s.substr(i).starts_with(NoParseOpen)) {
      const std::size_t close = s.find(NoParseClose, i + NoParseOpen.size());
      if (close != std::string_view::npos) {
        if (i > textStart) tokens.push_back(TextToken(textStart, i));
        Token open;
        open.begin = i;
        open.end = i + NoParseOpen.size();
        // Marked as matched at once, because the pairing pass below skips this kind.
        open.isTag = open.matched = true;
        open.kind = TagKind::NoParse;
        Token end = open;
        end.begin = close;
        end.end = close + NoParseClose.size();
        end.closing = true;
        tokens.push_back(open);
        if (close > open.end) tokens.push_back(TextToken(open.end, close));
        tokens.push_back(end);
        textStart = end.end;
        // The loop's ++i then lands on the first byte after the end tag.
        i = end.end - 1;
        continue;
      }
    }
    Token tag;
    // textStart is not moved, so the refused '<' stays part of the text stretch being gathered.
    if (!ParseTag(s, i, tag)) continue;
    if (i > textStart) tokens.push_back(TextToken(textStart, i));
    tokens.push_back(tag);
    textStart = tag.end;
    i = tag.end - 1;
  }
  if (textStart < s.size()) tokens.push_back(TextToken(textStart, s.size()));

  // An end tag closes the innermost open tag of its kind
  std::vector<std::size_t> open;
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    Token& tok = tokens[t];
    if (!tok.isTag || tok.kind == TagKind::NoParse) continue;
    if (!tok.closing) {
      open.push_back(t);
      continue;
    }
    // Open tags above the match were never closed: they stay text
    for (std::size_t k = open.size(); k-- > 0;) {
      if (tokens[open[k]].kind != tok.kind) continue;
      tokens[open[k]].matched = true;
      tok.matched = true;
      open.resize(k);
      break;
    }
  }
  return tokens;
}

}  // namespace

StyledText ParseRichText(std::string_view s, const RichTextStyle& base, bool richText) {
  StyledText out;
  if (!richText) {
    AddRun(out, s, base);
    return out;
  }
  // The base style stays at the bottom. Matched tags are properly nested, so each pop below has
  // had its push and back() is valid throughout.
  std::vector<RichTextStyle> styles{base};
  for (const Token& tok : Tokenize(s)) {
    if (!tok.isTag || !tok.matched) {
      AddRun(out, s.substr(tok.begin, tok.end - tok.begin), styles.back());
      continue;
    }
    if (tok.closing) {
      styles.pop_back();
      continue;
    }
    RichTextStyle next = styles.back();
    switch (tok.kind) {
      case TagKind::Bold: next.bold = true; break;
      case TagKind::Italic: next.italic = true; break;
      case TagKind::Color: next.color = tok.color; break;
      case TagKind::Size: next.size = tok.size; break;
      // Still pushes an unchanged copy of the style, which balances the pop at its end tag.
      case TagKind::NoParse: break;
    }
    styles.push_back(next);
  }
  return out;
}

std::u16string VisibleText(std::string_view s, bool richText) { return ParseRichText(s, RichTextStyle{}, richText).text; }

// Wraps each '<' by itself rather than the whole text, so a "</noparse>" inside the text cannot
// end the wrapping early. Each '<' adds 19 bytes, which the reserve does not count.
std::string EscapeRichText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '<') {
      out += NoParseOpen;
      out += '<';
      out += NoParseClose;
    } else {
      out += c;
    }
  }
  return out;
}

// Returns a byte offset just after a whole character. For "a<b>bc</b>d" and 2 units it is 5, the
// end of "a<b>b", so the prefix can hold a start tag without its end tag. More units than the text
// has give the whole source.
std::size_t SourcePrefixOfVisible(std::string_view s, int units, bool richText) {
  if (units <= 0) return 0;
  // Shared by all calls of walkText, since the count runs on from one token to the next.
  int seen = 0;
  auto walkText = [&](std::size_t begin, std::size_t end, std::size_t* cut) {
    for (std::size_t i = begin; i < end;) {
      char32_t cp = text::DecodeNext(s, i);
      // Must count as AppendUtf16 writes. If units ends in the middle of a surrogate pair, the
      // whole character is taken.
      seen += cp >= 0x10000 ? 2 : 1;
      if (seen >= units) {
        *cut = std::min(i, end);
        return true;
      }
    }
    return false;
  };
  std::size_t cut = s.size();
  if (!richText) {
    walkText(0, s.size(), &cut);
    return cut;
  }
  for (const Token& tok : Tokenize(s)) {
    if (tok.isTag && tok.matched) continue;
    if (walkText(tok.begin, tok.end, &cut)) return cut;
  }
  return s.size();
}

}  // namespace tv
