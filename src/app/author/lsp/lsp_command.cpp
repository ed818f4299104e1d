// `tovalen lsp`: the language server on standard input and output.
#include <cstdio>
#include <iostream>
#include <streambuf>

#include <unistd.h>

#include "app/author/lsp/server.hpp"
#include "app/commands.hpp"

namespace tovalen::app {

namespace {

constexpr const char* LspUsage =
    "usage: tovalen lsp        a language server for story scripts and scene files, on stdin/stdout\n"
    "(editors start it; see docs/author-tools.md)\n";

// An output stream over a C file
class FileBuffer : public std::streambuf {
 public:
  explicit FileBuffer(std::FILE* f) : f_(f) {}

 protected:
  int_type overflow(int_type c) override {
    if (c == traits_type::eof()) return 0;
    return std::fputc(c, f_) == EOF ? traits_type::eof() : c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    return static_cast<std::streamsize>(std::fwrite(s, 1, static_cast<std::size_t>(n), f_));
  }
  int sync() override { return std::fflush(f_); }

 private:
  std::FILE* f_;
};

}  // namespace

int LspCommand(const Args& args) {
  if (!args.empty()) {
    bool help = args[0] == "-h" || args[0] == "--help";
    // Editors pass "--stdio"; it is the only way the server talks
    if (args[0] != "--stdio" || args.size() > 1) {
      std::fputs(LspUsage, help ? stdout : stderr);
      return help ? 0 : 2;
    }
  }
  // The protocol owns standard output: anything else that prints there (a library's
  // message) goes to standard error instead
  std::fflush(stdout);
  const int protocolFd = dup(STDOUT_FILENO);
  std::FILE* protocol = protocolFd >= 0 ? fdopen(protocolFd, "wb") : nullptr;
  if (!protocol) {
    std::fputs("tovalen lsp: cannot open standard output\n", stderr);
    return 2;
  }
  dup2(STDERR_FILENO, STDOUT_FILENO);
  FileBuffer buffer(protocol);
  std::ostream out(&buffer);
  std::ios::sync_with_stdio(false);
  const int status = lsp::ServeLsp(std::cin, out);
  std::fclose(protocol);
  return status;
}

}  // namespace tovalen::app
