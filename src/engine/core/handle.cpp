/*
 * Turns the engine's id lookups into yes-or-no answers, so a handle tests its target without
 * dereferencing it.
 */
#include "engine/core/handle.hpp"

#include "engine/core/engine.hpp"

namespace tv::handle_detail {

bool ElementLive(const Engine* engine, std::uint64_t id) { return engine->FindElement(id) != nullptr; }

bool ComponentLive(const Engine* engine, std::uint64_t instanceId) { return engine->FindComponent(instanceId) != nullptr; }

}  // namespace tv::handle_detail
