#include "host/commands/commands.hpp"
#include "host/files/launch_file.hpp"

namespace ov {

Json get_cli_file(std::span<const std::string> arguments, OpenedFile& opened) {
    for (const std::string& argument : arguments) {
        if (auto file = launch_file_of(argument)) return std::move(*file);
    }
    if (auto stored = opened.take()) return std::move(*stored);
    return nullptr;
}

}  // namespace ov
