#pragma once
// The desktop's session bus, as the toolkit's settings look for it. Without
// one, GTK's settings store (dconf) tries to start a bus with dbus-launch
// and prints its failure on the player's terminal at every file dialog; the
// programs then keep their toolkit settings in memory instead.

#include <string>

namespace platform {

// Whether a session bus answers at `address` (the form of
// DBUS_SESSION_BUS_ADDRESS: transports separated by ';', each
// "kind:key=value,..."); an empty address means the runtime folder's
// "bus" socket, as the toolkit looks there then. A Unix socket answers when
// it takes a connection; an address of another kind (tcp, launchd...) is
// trusted, one that would have a bus started (autolaunch) is not.
bool SessionBusAnswers(const std::string& address, const std::string& runtimeDir);

// Sets GSETTINGS_BACKEND=memory when no session bus answers and the user
// did not choose a backend; on a desktop nothing changes. Call before the
// toolkit starts.
void KeepToolkitSettingsInMemoryWithoutSessionBus();

} // namespace platform
