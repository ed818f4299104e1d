#include "app/author/lsp/message_framing.hpp"

#include <charconv>
#include <string_view>

#include "engine/text/utf8.hpp"

namespace tovalen::app::lsp {

namespace {

// One header line without its line end; false at the end of the input
bool ReadHeaderLine(std::istream& in, std::string& line) {
  line.clear();
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// Header lines are short: a long one is no header
constexpr std::size_t MaxHeaderLine = 1024;

}  // namespace

FramedMessage MessageReader::Next() {
  FramedMessage m;
  std::string line;
  bool sawHeader = false;
  bool haveLength = false;
  std::size_t length = 0;
  std::string problem;
  while (true) {
    if (!ReadHeaderLine(in_, line)) {
      if (!sawHeader) return m;  // End
      m.status = FramedMessage::Malformed;
      m.error = "the input ended inside a message header";
      return m;
    }
    if (line.empty()) {
      if (!sawHeader) continue;  // stray blank lines between messages
      break;
    }
    sawHeader = true;
    if (line.size() > MaxHeaderLine) {
      problem = "a header line longer than " + std::to_string(MaxHeaderLine) + " bytes";
      continue;
    }
    std::size_t colon = line.find(':');
    if (colon == std::string::npos) {
      problem = "a header line without ':'";
      continue;
    }
    std::string_view name = std::string_view(line).substr(0, colon);
    std::string_view value = tv::text::TrimUnicodeView(std::string_view(line).substr(colon + 1));
    if (!tv::text::EqualsIgnoreCase(name, "Content-Length")) continue;  // Content-Type and others
    std::size_t n = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (ec != std::errc() || end != value.data() + value.size()) {
      problem = "Content-Length is not a number";
      continue;
    }
    haveLength = true;
    length = n;
  }
  m.status = FramedMessage::Malformed;
  if (!haveLength) {
    m.error = problem.empty() ? "a message header without Content-Length" : problem;
    return m;
  }
  if (length > MaxMessageBytes) {
    in_.ignore(static_cast<std::streamsize>(length));
    m.error = "a message of " + std::to_string(length) + " bytes (at most " + std::to_string(MaxMessageBytes) +
              " are read)";
    return m;
  }
  m.body.resize(length);
  in_.read(m.body.data(), static_cast<std::streamsize>(length));
  if (static_cast<std::size_t>(in_.gcount()) != length) {
    m.error = "the input ended inside a message body";
    m.body.clear();
    return m;
  }
  m.status = FramedMessage::Message;
  return m;
}

void WriteMessage(std::ostream& out, const nlohmann::json& message) {
  // Texts from outside were repaired where they entered; replace keeps a stray byte
  // from ever ending the server
  const std::string body = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  out << "Content-Length: " << body.size() << "\r\n\r\n" << body;
  out.flush();
}

}  // namespace tovalen::app::lsp
