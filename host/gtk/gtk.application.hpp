#pragma once
// Composes the viewer's host and runs its event loop.

namespace ov::gtk {

// The process entry's only call: builds the application, runs it until its window closes,
// and answers the exit status (0, or 101 when building or setting up the application fails).
int run(int argc, char** argv);

}  // namespace ov::gtk
