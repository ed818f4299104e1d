// The JSON-RPC and editor-protocol error codes the server answers with, and the
// exception a request handler throws to answer with one.
//
//   if (!params.contains("textDocument")) throw RequestError(ErrorCode::InvalidParams, "no textDocument");
#pragma once

#include <stdexcept>
#include <string>

namespace tovalen::app::lsp {

enum class ErrorCode : int {
  ParseError = -32700,
  InvalidRequest = -32600,
  MethodNotFound = -32601,
  InvalidParams = -32602,
  InternalError = -32603,
  ServerNotInitialized = -32002,
  RequestFailed = -32803,
};

class RequestError : public std::runtime_error {
 public:
  RequestError(ErrorCode code, const std::string& message) : std::runtime_error(message), code(code) {}
  ErrorCode code;
};

}  // namespace tovalen::app::lsp
