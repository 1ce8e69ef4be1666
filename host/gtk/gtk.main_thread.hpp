#pragma once
// Work handed to the main loop from another thread (a conversion's answer).
#include <functional>

namespace ov::gtk {

// Runs `task` on GLib's main loop, soon; callable from any thread. A task still queued when
// the loop ends is dropped without running.
void post_to_main_thread(std::function<void()> task);

}  // namespace ov::gtk
