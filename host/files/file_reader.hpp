#pragma once
// The one way the host reads a user's file. It opens without blocking (a FIFO would block
// the open for good), checks the descriptor it opened, and reads only from that descriptor:
// what is checked is what is read. Anything but a regular file is refused, so a document
// cannot make the viewer read a device forever. Errors read "<path>: <message>".
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "host/core/result.hpp"
#include "host/files/unique_fd.hpp"

namespace ov {

// The text after "<path>: " for an opened file that is neither a folder nor a regular file
// (a folder keeps the system's "Is a directory (os error 21)").
inline constexpr std::string_view kNotRegularFileText = "not a regular file";

// Takes a file piece by piece: `expect` once, with the size the file reports, then `take`
// for each piece in order. A piece is valid only during the call.
struct FilePieces {
    std::function<void(std::size_t size)> expect;
    std::function<void(std::string_view piece)> take;
};

class RegularFile {
  public:
    // Opens `path` (used exactly as given) for reading. Nothing is cached: each call opens
    // the file anew.
    static Result<RegularFile> open(const std::string& path);

    // The size fstat reported when the file was opened.
    std::uint64_t size() const { return size_; }

    // Every byte to the end of the file. The buffer is sized from fstat, but the read goes
    // on to the end: the file may have grown since.
    Result<std::string> read_all() const;

    // The file to its end in pieces of a fixed size, so that a consumer that transforms the
    // bytes (Base64) never needs the whole file in memory.
    Status read_pieces(const FilePieces& pieces) const;

    // Up to `length` bytes at `offset`, fewer only at the end of the file.
    Result<std::string> read_at(std::uint64_t offset, std::uint64_t length) const;

  private:
    RegularFile(std::string path, UniqueFd fd, std::uint64_t size)
        : path_(std::move(path)), fd_(std::move(fd)), size_(size) {}

    std::string path_;
    UniqueFd fd_;
    std::uint64_t size_;
};

}  // namespace ov
