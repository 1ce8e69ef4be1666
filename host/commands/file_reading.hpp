#pragma once
// Whole-file reads with the error texts the page shows: "<path>: <system message> (os error N)".
#include <string>
#include <variant>

namespace ov {

struct IoError {
    std::string text;
};

using FileBytes = std::variant<std::string, IoError>;

// Reads every byte of the file at `path` (used exactly as given). Nothing is cached: each
// call opens the file anew, so a folder fails at read time with EISDIR.
FileBytes read_whole_file(const std::string& path);

// The C library's English description of `errnum` followed by " (os error N)", whatever
// the process locale is.
std::string os_error_text(int errnum);

}  // namespace ov
