// The language server's wire format: JSON-RPC messages, each a header block
// ("Content-Length: N", CRLF line ends, a blank line) followed by N bytes of JSON.
//
//   MessageReader reader(std::cin);
//   for (FramedMessage m = reader.Next(); m.status != FramedMessage::End; m = reader.Next()) ...
//   WriteMessage(std::cout, {{"jsonrpc", "2.0"}, {"id", 1}, {"result", nullptr}});
//
// A header block without a usable Content-Length, or a body larger than
// MaxMessageBytes, is reported as Malformed (its body, when its length is known, is
// skipped), and reading goes on with the next header block: one bad message never
// ends the session.
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

namespace tovalen::app::lsp {

// Larger bodies are refused unread: no editor sends a story script this big
constexpr std::size_t MaxMessageBytes = std::size_t{64} << 20;

struct FramedMessage {
  enum Status { Message, Malformed, End };
  Status status = End;
  std::string body;   // Message: the JSON text
  std::string error;  // Malformed: what was wrong
};

class MessageReader {
 public:
  explicit MessageReader(std::istream& in) : in_(in) {}
  FramedMessage Next();

 private:
  std::istream& in_;
};

void WriteMessage(std::ostream& out, const nlohmann::json& message);

}  // namespace tovalen::app::lsp
