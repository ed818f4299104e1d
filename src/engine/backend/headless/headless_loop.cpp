#include "engine/backend/headless/headless_loop.hpp"

#include "engine/config.hpp"

namespace tv {

HeadlessLoop::HeadlessLoop(Engine& engine) : frames_(engine) { frames_.Open(); }

void HeadlessLoop::Frame() {
  frames_.Close(config::FrameStep);
  frames_.Open();  // the next frame's input starts here
}

}  // namespace tv
