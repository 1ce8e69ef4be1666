/*
 * Makes two independent passes over the launch arguments: one looks for the automation flag, the
 * other collects what launch_file_of accepts as a file.
 */
#include "host/cli/launch_plan.hpp"

#include "host/files/launch_file.hpp"

namespace ov {

bool automation_requested(std::span<const std::string> arguments) {
    for (const std::string& argument : arguments) {
        // Whichever of the two comes first decides: `-- --automation` gives false.
        if (argument == "--") return false;
        if (argument == "--automation") return true;
    }
    return false;
}

LaunchPlan plan_launch(std::span<const std::string> arguments) {
    LaunchPlan plan;
    plan.may_hand_over = !automation_requested(arguments);
    for (const std::string& argument : arguments) {
        if (auto file = launch_file_of(argument)) plan.files.push_back(std::move(*file));
    }
    return plan;
}

}  // namespace ov
