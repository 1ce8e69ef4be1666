/*
 * Picks the folder from the two variables, XDG_CONFIG_HOME before HOME, by path arithmetic alone:
 * nothing here looks at the disk or creates the folder.
 */
#include "host/persistence/data_folder.hpp"

namespace ov {
namespace {

std::optional<std::filesystem::path> absolute_folder(const std::optional<std::string>& value) {
    if (!value || value->empty()) return std::nullopt;
    std::filesystem::path folder(*value);
    if (!folder.is_absolute()) return std::nullopt;
    return folder;
}

}  // namespace

std::optional<std::filesystem::path> user_data_folder(const UserEnvironment& environment,
                                                      std::string_view identifier) {
    // An empty identifier would name the shared configuration folder itself, so it gives nothing.
    if (identifier.empty()) return std::nullopt;
    if (auto config = absolute_folder(environment.xdg_config_home)) {
        return (*config / identifier).lexically_normal();
    }
    if (auto home = absolute_folder(environment.home)) {
        return (*home / ".config" / identifier).lexically_normal();
    }
    return std::nullopt;
}

}  // namespace ov
