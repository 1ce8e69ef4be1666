/*
 * Opens a file once, lets fstat on that descriptor decide whether it may be read, and then reads
 * through the same descriptor. read_all and read_pieces advance its file offset, so a second such
 * read of one RegularFile goes on where the first stopped; read_at uses pread and leaves the
 * offset alone. A failed system call comes back as an os_error with the path.
 */
#include "host/files/file_reader.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <stdexcept>
#include <vector>

#include "host/core/os_error.hpp"

namespace ov {
namespace {

constexpr std::size_t kPieceSize = std::size_t{1} << 20;

// read(2) that retries when a signal interrupts it.
ssize_t read_some(int fd, char* into, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd, into, size);
        if (got >= 0 || errno != EINTR) return got;
    }
}

Error not_regular_file(const std::string& path) {
    return Error{ErrorKind::not_regular_file, path + ": " + std::string(kNotRegularFileText)};
}

}  // namespace

Result<RegularFile> RegularFile::open(const std::string& path) {
    // O_NONBLOCK keeps a FIFO from blocking the open; it is refused below. On a regular
    // file the flag changes nothing. O_NOCTTY: opening a terminal never adopts it.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat info {};
    if (fd.get() < 0) {
        // Saved first, because the stat below may overwrite errno.
        const int failure = errno;
        // A socket cannot be opened at all (ENXIO); name it for what it is.
        if (failure == ENXIO && ::stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) {
            return not_regular_file(path);
        }
        return os_error(path, failure);
    }
    if (::fstat(fd.get(), &info) != 0) return os_error(path, errno);
    // A folder can be opened read-only without an error, so EISDIR is supplied here.
    if (S_ISDIR(info.st_mode)) return os_error(path, EISDIR);
    if (!S_ISREG(info.st_mode)) return not_regular_file(path);
    const auto size = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    return RegularFile(path, std::move(fd), size);
}

Result<std::string> RegularFile::read_all() const {
    std::string bytes;
    std::size_t filled = 0;
    // The extra byte lets the end be seen without doubling the buffer: for a size of 10 the first
    // read fills 10 of 11 bytes and the second, asking for 1, gets 0. A file that reports size 0
    // may still have content, so it starts with 4096.
    bytes.resize(size_ > 0 ? static_cast<std::size_t>(size_) + 1 : 4096);
    for (;;) {
        // With a full buffer the read would ask for 0 bytes and get 0, which would pass for the
        // end of the file.
        if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t got = read_some(fd_.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) return os_error(path_, errno);
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

Status RegularFile::read_pieces(const FilePieces& pieces) const {
    pieces.expect(static_cast<std::size_t>(size_));
    std::vector<char> piece(kPieceSize);
    for (;;) {
        const ssize_t got = read_some(fd_.get(), piece.data(), piece.size());
        if (got < 0) return os_error(path_, errno);
        if (got == 0) return {};
        pieces.take(std::string_view(piece.data(), static_cast<std::size_t>(got)));
    }
}

Result<std::string> RegularFile::read_at(std::uint64_t offset, std::uint64_t length) const {
    std::string data;
    // A length too large to allocate becomes an ENOMEM error instead of an exception.
    try {
        data.resize(length);
    } catch (const std::bad_alloc&) {
        return os_error(path_, ENOMEM);
    } catch (const std::length_error&) {
        return os_error(path_, ENOMEM);
    }
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t got = ::pread(fd_.get(), data.data() + done, data.size() - done,
                                    static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return os_error(path_, errno);
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    data.resize(done);
    return data;
}

}  // namespace ov
