#pragma once
// Turning the URLs of open-document requests into local file paths.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ov {

// The absolute path a URL denotes, or nullopt when it denotes no local file. A URL is local
// when it has a hierarchical path and its host is empty or "localhost"; its scheme is not
// examined. The path is percent-decoded and invalid UTF-8 becomes U+FFFD. A path holding a
// NUL byte (from "%00") names no file and gives nullopt.
std::optional<std::string> file_url_to_path(std::string_view url);

// The path of the first URL in the list that denotes a local file.
std::optional<std::string> first_local_path(const std::vector<std::string>& urls);

}  // namespace ov
