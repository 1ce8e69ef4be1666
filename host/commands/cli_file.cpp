#include <glib.h>

#include <filesystem>

#include "host/commands/commands.hpp"

namespace ov {

bool names_regular_file(const std::string& argument) {
    std::error_code error;
    const auto status = std::filesystem::status(argument, error);  // follows symlinks
    return !error && std::filesystem::is_regular_file(status);
}

Json get_cli_file(std::span<const std::string> arguments, OpenedFile& opened) {
    for (const std::string& argument : arguments) {
        // The answer travels as JSON text, which cannot carry bytes that are not UTF-8.
        if (!g_utf8_validate(argument.data(), static_cast<gssize>(argument.size()), nullptr)) {
            continue;
        }
        if (names_regular_file(argument)) return argument;
    }
    if (auto stored = opened.take()) return std::move(*stored);
    return nullptr;
}

}  // namespace ov
