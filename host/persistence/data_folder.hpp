#pragma once
// Where the per-user files live: $XDG_CONFIG_HOME/<identifier>/, or ~/.config/<identifier>/
// when XDG_CONFIG_HOME is unset, empty or relative (relative values are invalid by the XDG
// base directory rules). The environment is passed in, so the rule is testable.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ov {

struct UserEnvironment {
    std::optional<std::string> xdg_config_home;
    std::optional<std::string> home;
};

// The folder, or nothing when neither variable names an absolute folder.
std::optional<std::filesystem::path> user_data_folder(const UserEnvironment& environment,
                                                      std::string_view identifier);

}  // namespace ov
