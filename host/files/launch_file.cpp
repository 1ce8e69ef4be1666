/*
 * Tries the argument as a path first and as a `file:` URI only if that names no regular file, so
 * an existing file whose name starts with `file:` wins over the URI reading.
 */
#include "host/files/launch_file.hpp"

#include <glib.h>

#include <filesystem>

#include "host/url/file_url.hpp"

namespace ov {
namespace {

bool names_regular_file(const std::string& path) {
    // With an error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code error;
    const auto status = std::filesystem::status(path, error);  // follows symlinks
    return !error && std::filesystem::is_regular_file(status);
}

bool is_file_uri(const std::string& argument) {
    return g_ascii_strncasecmp(argument.c_str(), "file:", 5) == 0;
}

}  // namespace

std::optional<std::string> launch_file_of(const std::string& argument) {
    if (!g_utf8_validate(argument.data(), static_cast<gssize>(argument.size()), nullptr)) {
        return std::nullopt;
    }
    if (names_regular_file(argument)) return argument;
    if (!is_file_uri(argument)) return std::nullopt;
    std::optional<std::string> path = file_url_to_path(argument);
    if (path && names_regular_file(*path)) return path;
    return std::nullopt;
}

}  // namespace ov
