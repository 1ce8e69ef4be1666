#include "host/commands/file_reading.hpp"

#include <fcntl.h>
#include <locale.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "host/files/unique_fd.hpp"

namespace ov {
namespace {

// The "C" locale, so that messages stay English when the user runs a Czech desktop.
locale_t c_locale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

constexpr std::size_t kPieceSize = std::size_t{1} << 20;

IoError io_error(const std::string& path, int errnum) {
    return IoError{path + ": " + os_error_text(errnum)};
}

// read(2) that retries when a signal interrupts it.
ssize_t read_some(int fd, char* into, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd, into, size);
        if (got >= 0 || errno != EINTR) return got;
    }
}

// The size fstat reports for the open file, 0 when it reports none (pipes, /proc).
std::optional<std::size_t> reported_size(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return std::nullopt;
    return info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
}

}  // namespace

std::string os_error_text(int errnum) {
    const locale_t locale = c_locale();
    const char* message = locale ? strerror_l(errnum, locale) : strerror(errnum);
    return std::string(message) + " (os error " + std::to_string(errnum) + ")";
}

FileBytes read_whole_file(const std::string& path) {
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) return io_error(path, errno);

    const std::optional<std::size_t> size = reported_size(file.get());
    if (!size) return io_error(path, errno);

    // Size the buffer from fstat, but read until end of file: the file may change size
    // between the two, and some files (in /proc, pipes) report no size at all.
    std::string bytes;
    std::size_t filled = 0;
    bytes.resize(*size > 0 ? *size + 1 : 4096);
    for (;;) {
        if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t got = read_some(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) return io_error(path, errno);
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

std::optional<IoError> read_file_in_pieces(const std::string& path, const FilePieces& pieces) {
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) return io_error(path, errno);
    const std::optional<std::size_t> size = reported_size(file.get());
    if (!size) return io_error(path, errno);
    pieces.expect(*size);

    std::vector<char> piece(kPieceSize);
    for (;;) {
        const ssize_t got = read_some(file.get(), piece.data(), piece.size());
        if (got < 0) return io_error(path, errno);
        if (got == 0) return std::nullopt;
        pieces.take(std::string_view(piece.data(), static_cast<std::size_t>(got)));
    }
}

}  // namespace ov
