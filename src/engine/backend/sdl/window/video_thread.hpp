// SDL's video functions (the window, the renderer and its textures, text input) belong to
// the thread that starts SDL's video. On the desktop the game builds on a thread of its
// own while the window opens, so nothing the build reaches may call them; the entry points
// of this back end that reach SDL's video check the calling thread, and one reached from
// another thread stops the program at once, naming itself.
//
//   tv::NoteSdlVideoThread();                        // the loop, before any thread starts
//   tv::CheckSdlVideoThread("TextureCache::Get");    // first thing in an entry point
//
// Before any thread was noted (tests that drive a renderer directly) every thread passes.
#pragma once

namespace tv {

void NoteSdlVideoThread();
void CheckSdlVideoThread(const char* entryPoint);

}  // namespace tv
