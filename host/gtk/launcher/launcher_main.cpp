// The program the desktop and the user start. It answers --help and --version, hands the
// files to a viewer that already runs in the session, and otherwise becomes the window
// program (exec, same process). It links GIO only, so handing a file to a running viewer
// does not pay for loading GTK and the web engine.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "host/cli/command_line.hpp"
#include "host/cli/launch_plan.hpp"
#include "host/core/os_error.hpp"
#include "host/gtk/launcher/dbus_handover.hpp"

namespace {

constexpr int kCannotStartStatus = 127;

// The window program: beside the launcher in the build folder, in the private program folder
// (OV_WINDOW_PROGRAM, relative to the launcher's folder) once installed.
std::filesystem::path window_program() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path folder = error ? std::filesystem::path(".") : self.parent_path();
    std::filesystem::path beside = folder / "ov-md-viewer-window";
    if (std::filesystem::exists(beside, error)) return beside;
    return (folder / OV_WINDOW_PROGRAM).lexically_normal();
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = ov::command_line_arguments(argc, argv);
    if (const auto exit = ov::early_exit(arguments)) {
        std::fputs(exit->out.c_str(), stdout);
        std::fputs(exit->err.c_str(), stderr);
        return exit->status;
    }
    const ov::LaunchPlan plan = ov::plan_launch(arguments);
    if (plan.may_hand_over && ov::launcher::hand_over_to_running_viewer(plan.files)) return 0;

    // The same arguments, argv[0] included: the window keeps the program's name.
    const std::filesystem::path program = window_program();
    execv(program.c_str(), argv);
    const int errnum = errno;
    std::fprintf(stderr, "ov-md-viewer: cannot start %s: %s\n", program.c_str(),
                 ov::os_error_text(errnum).c_str());
    return kCannotStartStatus;
}
