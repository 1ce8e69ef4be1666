#pragma once
// Hands a launch's files to the viewer that already runs in this D-Bus session, with GIO
// only: no display, no GTK and no web engine are loaded for it.
#include <string>
#include <vector>

namespace ov::launcher {

// True when a running viewer took the files (or, with none, was asked to raise its window).
// False when there is no session bus, no running viewer, or the call failed: the caller
// then starts a viewer of its own.
bool hand_over_to_running_viewer(const std::vector<std::string>& files);

}  // namespace ov::launcher
