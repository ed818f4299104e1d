// Document symbols: the script's nodes as an outline, each from its header to the line
// before the next block.
#include "app/author/lsp/features.hpp"

namespace tovalen::app::lsp {

namespace {

constexpr int SymbolNamespace = 3;

}  // namespace

nlohmann::json DocumentSymbols(const ScriptState& state) {
  const LineIndex& lines = state.doc->lines;
  const std::vector<NodeBlock>& blocks = state.index.analysis.blocks;
  nlohmann::json out = nlohmann::json::array();
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const NodeBlock& b = blocks[i];
    const int first = static_cast<int>(b.firstLine) - 1;
    const int last = i + 1 < blocks.size() ? static_cast<int>(blocks[i + 1].firstLine) - 2 : lines.LineCount() - 1;
    Range whole{{first, 0}, {std::max(last, first), static_cast<int>(lines.Line(std::max(last, first)).size())}};
    // The end column above is a byte count; this replaces it with UTF-16 units.
    whole.end = lines.PositionOf(lines.LineStart(whole.end.line) + lines.Line(whole.end.line).size());
    // An empty range at the header's start stands in when no definition token is found on that
    // line.
    Range selection{{first, 0}, {first, 0}};
    for (const ScriptToken& t : state.index.tokens) {
      if (t.kind == TokenKind::NodeDefinition && t.line == first) selection = lines.RangeOf(t.line, t.begin, t.end);
    }
    std::string detail = b.title != b.id ? b.title : "";
    if (!b.live) detail = "replaced by the header at line " + std::to_string(b.replacedAt);
    // The protocol does not allow an empty symbol name.
    out.push_back({{"name", b.id.empty() ? "(empty id)" : b.id},
                   {"detail", detail},
                   {"kind", SymbolNamespace},
                   {"range", ToJson(whole)},
                   {"selectionRange", ToJson(selection)}});
  }
  return out;
}

}  // namespace tovalen::app::lsp
