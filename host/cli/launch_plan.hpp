#pragma once
// What a launch does before any window exists: whether it may hand its files to a viewer
// that already runs, and which files those are. The launcher (no GTK, no web engine) and the
// window program both follow it, so a launch hands over the same files whichever of them
// finds the running viewer.
#include <span>
#include <string>
#include <vector>

namespace ov {

// "--automation" before "--": the launch is driven by a WebDriver client and is its own
// viewer. After "--" the same text names a file.
bool automation_requested(std::span<const std::string> arguments);

struct LaunchPlan {
    // False when this launch must start a viewer of its own (automation).
    bool may_hand_over = true;
    // The launch arguments that name files (launch_file_of), in order, as typed.
    std::vector<std::string> files;
};

LaunchPlan plan_launch(std::span<const std::string> arguments);

}  // namespace ov
