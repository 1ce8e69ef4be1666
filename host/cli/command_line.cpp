/*
 * Decides from the arguments alone whether the process should print something and exit or start
 * the viewer. command_line_arguments copies argv into strings, and early_exit scans them in order,
 * returning the text and status at the first argument that settles the matter.
 */
#include "host/cli/command_line.hpp"

#include <string_view>

#include "host/config/app_config.hpp"

namespace ov {
namespace {

// Kept in step with the man page packaging/ov-md-viewer.1.
constexpr std::string_view kUsage =
    "Usage: ov-md-viewer [OPTION]... [FILE]\n"
    "Show a Markdown document in a window: GitHub-flavoured Markdown with highlighted\n"
    "code, Mermaid diagrams and local images.\n"
    "\n"
    "  -h, --help        show this help and exit\n"
    "      --version     show the version and exit\n"
    "      --automation  let a WebDriver client drive the viewer; every launch is its\n"
    "                    own viewer\n"
    "  --                read every argument after it as a FILE\n"
    "\n"
    "The first FILE that names an existing file is shown; without one the viewer opens\n"
    "with a message. When a viewer already runs in this session, it shows the FILE in\n"
    "its window instead.\n";

// "--" counts as an option here too, so early_exit must deal with it before asking.
bool is_option(const std::string& argument) {
    // A lone "-" is a name, as for most programs that read files.
    return argument.size() > 1 && argument.front() == '-';
}

}  // namespace

std::vector<std::string> command_line_arguments(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
}

std::string usage_text() {
    return std::string(kUsage);
}

std::optional<EarlyExit> early_exit(std::span<const std::string> arguments) {
    // The first deciding argument wins: "--version --help" prints the version, and "--bogus
    // --help" is a usage error.
    for (const std::string& argument : arguments) {
        // After this marker even "--help" is a file name, so "-- --help" starts the viewer.
        if (argument == "--") break;
        // File names do not end the scan, so "notes.md --help" still prints the help.
        if (!is_option(argument) || argument == "--automation") continue;
        if (argument == "--help" || argument == "-h") return EarlyExit{0, usage_text(), {}};
        if (argument == "--version") {
            const AppIdentity& identity = app_config.identity;
            return EarlyExit{0,
                             std::string(identity.product_name) + " " +
                                 std::string(identity.version) + "\n",
                             {}};
        }
        return EarlyExit{kUsageErrorStatus, {},
                         "ov-md-viewer: unknown option '" + argument + "'\n" + usage_text()};
    }
    return std::nullopt;
}

}  // namespace ov
