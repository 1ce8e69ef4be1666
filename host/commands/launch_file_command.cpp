/*
 * Finds the launch document, trying the command line first and the stored open-document request
 * second.
 */
#include "host/commands/commands.hpp"
#include "host/files/launch_file.hpp"

namespace ov {

std::optional<std::string> launch_argument_file(std::span<const std::string> arguments) {
    for (const std::string& argument : arguments) {
        if (auto file = launch_file_of(argument)) return file;
    }
    return std::nullopt;
}

Json get_cli_file(std::span<const std::string> arguments, OpenedFile& opened) {
    // Returns before take() runs, so a stored request stays in `opened` while an argument names a
    // file.
    if (auto file = launch_argument_file(arguments)) return std::move(*file);
    if (auto stored = opened.take()) return std::move(*stored);
    return nullptr;
}

}  // namespace ov
