#pragma once
// Whole-file reads with the error texts the page shows: "<path>: <system message> (os error N)".
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace ov {

struct IoError {
    std::string text;
};

using FileBytes = std::variant<std::string, IoError>;

// Reads every byte of the file at `path` (used exactly as given). Nothing is cached: each
// call opens the file anew, so a folder fails at read time with EISDIR.
FileBytes read_whole_file(const std::string& path);

// Takes a file piece by piece: `expect` once, with the size the file reports (0 when it
// reports none), then `take` for each piece in order. A piece is valid only during the call.
struct FilePieces {
    std::function<void(std::size_t size)> expect;
    std::function<void(std::string_view piece)> take;
};

// Reads the file at `path` to its end in pieces of a fixed size, so that a consumer that
// transforms the bytes (Base64) never needs the whole file in memory. Nothing on success.
std::optional<IoError> read_file_in_pieces(const std::string& path, const FilePieces& pieces);

// The C library's English description of `errnum` followed by " (os error N)", whatever
// the process locale is.
std::string os_error_text(int errnum);

}  // namespace ov
