/*
 * The environment is read into a BusEnvironment, the disk is checked for a bus socket, and the
 * pure function picks the address. A returned address goes into this process's own environment,
 * which libdbus reads later.
 */
#include "engine/platform/desktop/session_bus.hpp"

#include <sys/stat.h>

#include <cstdlib>

namespace tv {

namespace {

// A socket path under a file, so connecting fails at once with ENOTDIR
constexpr const char* NoBusAddress = "unix:path=/dev/null/no-session-bus";

std::optional<std::string> Env(const char* name) {
  const char* v = std::getenv(name);
  // An empty variable counts as unset, so an empty DBUS_SESSION_BUS_ADDRESS still gets replaced.
  if (!v || !*v) return std::nullopt;
  return std::string(v);
}

}  // namespace

std::optional<std::string> SessionBusAddressToSet(const BusEnvironment& env, bool busSocketExists) {
  if (env.sessionBusAddress) return std::nullopt;
  // With runtimeDir "/run/user/1000" this gives "unix:path=/run/user/1000/bus".
  if (env.runtimeDir && busSocketExists) return "unix:path=" + *env.runtimeDir + "/bus";
  return std::string(NoBusAddress);
}

void KeepBusFromAutolaunching() {
  BusEnvironment env{Env("DBUS_SESSION_BUS_ADDRESS"), Env("XDG_RUNTIME_DIR")};
  bool socketExists = false;
  if (env.runtimeDir) {
    struct stat st {};
    socketExists = stat((*env.runtimeDir + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
  }
  if (std::optional<std::string> address = SessionBusAddressToSet(env, socketExists)) {
    setenv("DBUS_SESSION_BUS_ADDRESS", address->c_str(), 1);
  }
}

}  // namespace tv
