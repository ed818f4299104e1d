// The session message bus for the platform layer. SDL reaches the desktop's session bus
// (input methods, screen-saver inhibition) through libdbus, which starts a bus daemon of
// its own when the session has none, and that daemon outlives the game. The game starts
// no process: with no session bus known, the bus address is pointed at one that fails at
// once, so nothing is launched; a session that has a bus keeps using it.
//
//   tv::KeepBusFromAutolaunching();   // before SDL_Init
//
// The choice itself is a pure function of the environment, for tests.
#pragma once

#include <optional>
#include <string>

namespace tv {

struct BusEnvironment {
  std::optional<std::string> sessionBusAddress;  // DBUS_SESSION_BUS_ADDRESS
  std::optional<std::string> runtimeDir;         // XDG_RUNTIME_DIR
};

// The value DBUS_SESSION_BUS_ADDRESS must take, or nullopt to leave it as it is.
// busSocketExists tells whether "<runtimeDir>/bus" is a socket (a systemd user bus).
std::optional<std::string> SessionBusAddressToSet(const BusEnvironment& env, bool busSocketExists);

// Reads the environment and sets the address when needed
void KeepBusFromAutolaunching();

}  // namespace tv
