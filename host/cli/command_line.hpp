#pragma once
// The viewer's command line: the few options it knows, read before anything needs a display,
// so that --help and --version answer on a bare terminal too.
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ov {

// What the process prints and returns instead of starting the viewer.
struct EarlyExit {
    int status;           // 0 for --help and --version, 2 for a usage error
    std::string out;      // for standard output
    std::string err;      // for standard error
};

inline constexpr int kUsageErrorStatus = 2;

// The arguments after the program name, as strings.
std::vector<std::string> command_line_arguments(int argc, const char* const* argv);

// Reads the arguments in order up to "--": --help and --version end the process with
// their text, an unknown option with a one-line error and the usage. Answers nothing when
// the viewer should start; the file arguments are then left where they are, for the page
// to ask for.
std::optional<EarlyExit> early_exit(std::span<const std::string> arguments);

std::string usage_text();

}  // namespace ov
