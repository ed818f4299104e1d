/*
 * Runs SessionBusAddressToSet over a table of environments: nothing is to be set when the bus is
 * already named, an existing socket in the runtime folder is used, and otherwise the address lies
 * below /dev/null, which is no folder, so connecting fails.
 */
#include "engine/platform/desktop/session_bus.hpp"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(SessionBus, OnlyAMissingBusIsPointedAtOneThatFails) {
  struct Case {
    const char* label;
    BusEnvironment env;
    bool socketExists;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"the session names its bus", {"unix:path=/run/user/1000/bus", "/run/user/1000"}, false, std::nullopt},
      {"a user bus socket without the variable", {std::nullopt, "/run/user/1000"}, true,
       "unix:path=/run/user/1000/bus"},
      {"no bus anywhere: libdbus would launch one", {std::nullopt, "/run/user/1000"}, false,
       "unix:path=/dev/null/no-session-bus"},
      {"no runtime folder either", {std::nullopt, std::nullopt}, false, "unix:path=/dev/null/no-session-bus"},
  };
  // The label tells which row failed, as EXPECT_EQ lets the loop go on.
  for (const Case& c : cases) EXPECT_EQ(SessionBusAddressToSet(c.env, c.socketExists), c.expected) << c.label;
}

}  // namespace
}  // namespace tv
