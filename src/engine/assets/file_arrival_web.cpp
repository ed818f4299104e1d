/*
 * Passes each question or request to the page's Tovalen object through small JavaScript functions.
 * Where that object or the function asked for is absent, files count as arrived, no arriving name
 * is found and requests do nothing.
 */
#include "engine/assets/file_arrival.hpp"

#include <emscripten.h>

namespace tv {

namespace {

EM_JS(int, PagePending, (const char* path), {
  return (typeof Tovalen !== 'undefined' && Tovalen.pending && Tovalen.pending(UTF8ToString(path))) ? 1 : 0;
});
EM_JS(void, PageArriving, (const char* stem, char* out, int size), {
  var found = (typeof Tovalen !== 'undefined' && Tovalen.arriving) ? Tovalen.arriving(UTF8ToString(stem)) : '';
  stringToUTF8(found, out, size);
});
// The paths come as one string with a newline after each; the filter drops the empty last piece,
// so "a\nb\n" gives two paths.
EM_JS(void, PageWant, (const char* paths), {
  if (typeof Tovalen !== 'undefined' && Tovalen.want) Tovalen.want(UTF8ToString(paths).split('\n').filter(Boolean));
});
EM_JS(void, PageWaiting, (int on), {
  if (typeof Tovalen !== 'undefined' && Tovalen.waiting) Tovalen.waiting(!!on);
});

}  // namespace

bool FileArrived(const std::string& path) { return PagePending(path.c_str()) == 0; }

std::string ArrivingFile(const std::string& pathWithoutExtension) {
  // stringToUTF8 stays within this size, terminator included, so a longer path would come back cut
  // short.
  char found[2048] = {};
  PageArriving(pathWithoutExtension.c_str(), found, sizeof found);
  return found;
}

void WantFiles(const std::vector<std::string>& paths) {
  std::string joined;
  for (const std::string& p : paths) joined += p + "\n";
  PageWant(joined.c_str());
}

void ShowWaitingForFiles(bool waiting) { PageWaiting(waiting ? 1 : 0); }

}  // namespace tv
